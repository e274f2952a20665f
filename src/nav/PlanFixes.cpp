#include "nav/PlanFixes.h"

#include "core/ProcessState.h"

namespace kestra {

const FixRecord& PlanFixes::MakeFixAt(const GeoPoint& position, std::string_view name) {
  if (const NavRecord* same = FindAt(position)) return static_cast<const FixRecord&>(*same);
  auto fix = std::make_unique<FixRecord>();
  fix->position = position;
  fix->usage = kUsageLow;
  // A name that is itself a key ("f.F-MYPT") keeps its identifier. A name too long for a key
  // still names the fix; the key is then numbered.
  if (name.size() >= 2 && name[1] == '.') name.remove_prefix(2);
  if (name.empty() || !fix->SetKey("f." + std::string(name)) || fixes_.count(fix->GetKey())) {
    fix->SetKey("f.F-" + std::to_string(ProcessState::Get().systemFixCounter.fetch_add(1)));
  }
  if (!name.empty()) fix->SetName(name);
  return static_cast<const FixRecord&>(Add(std::move(fix)));
}

const NavRecord& PlanFixes::Add(std::unique_ptr<NavRecord> record) {
  std::string key = record->GetKey();
  auto& slot = fixes_[key];
  slot = std::move(record);
  return *slot;
}

const NavRecord* PlanFixes::Find(std::string_view key) const {
  auto it = fixes_.find(key);
  return it == fixes_.end() ? nullptr : it->second.get();
}

const NavRecord* PlanFixes::FindAt(const GeoPoint& position) const {
  for (const auto& [key, record] : fixes_) {
    if (record->GetType() == kTypeFix && SamePlace(record->position, position)) return record.get();
  }
  return nullptr;
}

}  // namespace kestra
