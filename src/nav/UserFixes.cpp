/*
 * Keeps the user fixes in a map by key and merges them back into their text file, leaving the
 * lines of unchanged fixes as they were. An edit takes the old fix out of the map, checks the new
 * key, and then either commits or puts the old fix back. changed_ and removed_ remember the edited
 * keys, and FileText uses them to decide the fate of each line. Saving reads the present file
 * first, so lines added to it meanwhile are kept.
 */
#include "nav/UserFixes.h"

#include <cstdio>

#include "core/Geodesy.h"
#include "core/ProcessState.h"
#include "core/StringTable.h"
#include "core/TextEncoding.h"
#include "navdb/text/NdbTextReader.h"
#include "navdb/text/ReportOutput.h"
#include "platform/AtomicFile.h"

namespace kestra {

namespace {

constexpr int kMaxGeneratedNames = 100;

// A user fix is named by its key ("f.U.NAME"), its name with or without "U." ("U.NAME").
std::string KeyForName(std::string_view name) {
  // "f.U.HOME", "U.HOME" and "HOME" all give "f.U.HOME"; any other key starting with "f." is
  // returned as it is.
  if (name.substr(0, 2) == "f.") return std::string(name);
  if (name.substr(0, 2) == "U.") name.remove_prefix(2);
  return "f.U." + std::string(name);
}

// The older key form "f.U-name" is "f.U.name".
std::string CurrentKeyForm(std::string key) {
  if (key.rfind("f.U-", 0) == 0) key = "f.U." + key.substr(4);
  return key;
}

// The key of the fix a line of the file gives, read as the loading reads it; empty for a
// comment, a navaid or a line that gives nothing.
class LineKey : public RecordTarget {
 public:
  static std::string Of(std::string_view line) {
    LineKey target;
    NullReport report;
    NdbTextReader reader(target);
    reader.Begin(report);
    reader.Feed(line);
    reader.End();
    return target.key_;
  }
  bool AddNav(std::unique_ptr<NavRecord> record, bool) override {
    // The key is brought to its current form so that a line still written the older way matches
    // its entry in the map.
    if (record && record->GetType() == kTypeFix) key_ = CurrentKeyForm(record->GetKey());
    return true;
  }

 private:
  std::string key_;
};

std::string FixLine(const FixRecord& fix) {
  char line[200];
  // The tabs are written even when the name or the mark is empty, so that the later columns keep
  // their places.
  std::snprintf(line, sizeof line, "%s\t%s\t%s\tFIX\t%lf\t%lf\t\t\r\n", fix.GetKey(true), fix.HasName() ? fix.GetName() : "",
                fix.usage == kUsageVrp ? "VRP" : "", fix.position.lat * kDegPerRad, fix.position.lon * kDegPerRad);
  return line;
}

}  // namespace

bool UserFixes::AddLoaded(std::unique_ptr<FixRecord> fix) {
  std::string key = CurrentKeyForm(fix->GetKey());
  // The fix is rekeyed before it is stored, so that its own key and the map's key agree. Loading
  // leaves modified_ alone: reading a fix is no change to save.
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
  // The view now points into oldFullKey, which must therefore outlive each use of oldKey below.
  oldKey = oldFullKey;
  if (!oldKey.empty()) {
    if (std::string error = CanDeleteUserFix(oldKey); !error.empty()) return error;
    if (auto it = fixes_.find(oldKey); it != fixes_.end()) {
      // The old fix leaves the map before the new key is tested. Otherwise moving a fix without
      // renaming it would collide with itself.
      taken = std::move(it->second);
      fixes_.erase(it);
    }
  }
  auto putBack = [&] {
    if (taken) fixes_.emplace(taken->GetKey(), std::move(taken));
  };
  if (!newName) {
    // Deleting a fix that is not there succeeds without marking anything for saving.
    if (taken) {
      modified_ = true;
      removed_.insert(oldFullKey);
    }
    return {};
  }

  std::string key;
  if (newName->empty()) {
    do {
      // The counter belongs to the process and runs on between calls. Names already present are
      // skipped, and 99 is the last number given: with FIX1 loaded and the counter at 0, the first
      // new fix is FIX2.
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
  // A fix moved or renamed keeps the name the pilot's file gave it.
  if (taken && taken->HasName()) fix->SetName(taken->GetName());
  fixes_.emplace(key, std::move(fix));
  modified_ = true;
  // For a fix that was only moved, the same key goes into both sets. That does no harm, because
  // FileText looks in the map before it looks in removed_.
  if (taken) removed_.insert(oldFullKey);
  changed_.insert(key);
  if (createdKey) *createdKey = key;
  return {};
}

const FixRecord* UserFixes::Find(std::string_view key) const {
  auto it = fixes_.find(key);
  return it == fixes_.end() ? nullptr : it->second.get();
}

std::string UserFixes::FileText(std::string_view previousFile) const {
  std::string text;
  std::set<std::string, std::less<>> written;
  const std::string previous = NarrowTwoByteText(previousFile);
  // Lines end at CR, LF or CR LF, as the loading cuts them.
  for (size_t at = 0; at < previous.size();) {
    size_t end = previous.find_first_of("\r\n", at);
    if (end == std::string::npos) end = previous.size();
    const std::string_view line(previous.data() + at, end - at);
    // At the end of the text `end` equals the size, which compare accepts; `at` then passes the
    // size and the loop ends.
    at = end + (previous.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    const std::string key = LineKey::Of(line);
    // Only the first line with a key stands for the fix, as AddLoaded also refuses a second one.
    // Later duplicates of a fix still held are copied unchanged.
    if (!key.empty() && !written.count(key)) {
      if (auto it = fixes_.find(key); it != fixes_.end()) {
        written.insert(key);
        text += changed_.count(key) ? FixLine(*it->second) : std::string(line) + "\r\n";
        continue;
      }
      if (removed_.count(key)) continue;
    }
    text += std::string(line) + "\r\n";
  }
  // What no line of the file stood for follows in key order.
  for (const auto& [key, fix] : fixes_)
    if (!written.count(key)) text += FixLine(*fix);
  return text;
}

bool UserFixes::SaveIfModified(const std::string& path, std::error_code* error) {
  if (!modified_) return true;
  auto failed = [error](const std::error_code& why) {
    if (error) *error = why;
    return false;
  };
  std::string previous;
  std::error_code why;
  if (!ReadWholeFile(path, previous, why)) {
    // What cannot be read would be lost by replacing it.
    if (why != std::errc::no_such_file_or_directory) return failed(why);
    previous.clear();
  }
  if (!backedUp_ && !previous.empty()) {
    if (!WriteFileAtomically(path + ".bak", previous, why)) return failed(why);
    // Set only after the backup is written, so a failed backup is tried again at the next save.
    backedUp_ = true;
  }
  if (!WriteFileAtomically(path, FileText(previous), why)) return failed(why);
  // Cleared only after the write succeeded; until then each call tries again.
  modified_ = false;
  return true;
}

}  // namespace kestra
