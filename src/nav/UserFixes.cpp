#include "nav/UserFixes.h"

#include <cstdio>

#include "core/Geodesy.h"
#include "core/ProcessState.h"
#include "core/StringTable.h"
#include "platform/AtomicFile.h"

namespace kestra {

namespace {

constexpr int kMaxGeneratedNames = 100;

// A user fix is named by its key ("f.U.NAME"), its name with or without "U." ("U.NAME").
std::string KeyForName(std::string_view name) {
  if (name.substr(0, 2) == "f.") return std::string(name);
  if (name.substr(0, 2) == "U.") name.remove_prefix(2);
  return "f.U." + std::string(name);
}

}  // namespace

bool UserFixes::AddLoaded(std::unique_ptr<FixRecord> fix) {
  std::string key = fix->GetKey();
  if (key.rfind("f.U-", 0) == 0) key = "f.U." + key.substr(4);
  if (!fix->SetKey(key) || fixes_.count(key)) return false;
  fixes_.emplace(key, std::move(fix));
  return true;
}

std::string UserFixes::CanDeleteUserFix(std::string_view key) const {
  return inUse_ && inUse_(key) ? LoadString(strings::kFixInUse) : std::string();
}

std::string UserFixes::SetUserFix(std::string_view oldKey, std::optional<std::string_view> newName,
                                  const GeoPoint& position, bool isVrp, std::string* createdKey) {
  std::unique_ptr<FixRecord> taken;
  const std::string oldFullKey = oldKey.empty() ? std::string() : KeyForName(oldKey);
  oldKey = oldFullKey;
  if (!oldKey.empty()) {
    if (std::string error = CanDeleteUserFix(oldKey); !error.empty()) return error;
    if (auto it = fixes_.find(oldKey); it != fixes_.end()) {
      taken = std::move(it->second);
      fixes_.erase(it);
    }
  }
  auto putBack = [&] {
    if (taken) fixes_.emplace(taken->GetKey(), std::move(taken));
  };
  if (!newName) {
    if (taken) modified_ = true;
    return {};
  }

  std::string key;
  if (newName->empty()) {
    do {
      int n = ProcessState::Get().userFixCounter.fetch_add(1) + 1;
      if (n >= kMaxGeneratedNames) {
        putBack();
        return LoadString(strings::kNoMoreEntries);
      }
      key = "f.U.FIX" + std::to_string(n);
    } while (fixes_.count(key));
  } else {
    key = KeyForName(*newName);
  }

  auto fix = std::make_unique<FixRecord>();
  if (!fix->SetKey(key)) {
    putBack();
    return LoadString(strings::kNameTooLong);
  }
  if (fixes_.count(key)) {
    putBack();
    return LoadString(strings::kFixInUse);
  }
  fix->position = position;
  fix->usage = isVrp ? kUsageVrp : kUsageLow;
  fixes_.emplace(key, std::move(fix));
  modified_ = true;
  if (createdKey) *createdKey = key;
  return {};
}

const FixRecord* UserFixes::Find(std::string_view key) const {
  auto it = fixes_.find(key);
  return it == fixes_.end() ? nullptr : it->second.get();
}

std::string UserFixes::FileText() const {
  std::string text;
  for (const auto& [key, fix] : fixes_) {
    char line[160];
    std::snprintf(line, sizeof line, "%s\t\t%s\tFIX\t%lf\t%lf\t\t\r\n", fix->GetKey(true),
                  fix->usage == kUsageVrp ? "VRP" : "", fix->position.lat * kDegPerRad,
                  fix->position.lon * kDegPerRad);
    text += line;
  }
  return text;
}

bool UserFixes::SaveIfModified(const std::string& path, std::error_code* error) {
  if (!modified_) return true;
  std::error_code why;
  if (!WriteFileAtomically(path, FileText(), why)) {
    if (error) *error = why;
    return false;
  }
  modified_ = false;
  return true;
}

}  // namespace kestra
