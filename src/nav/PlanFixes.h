#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "navdb/FixRecord.h"

namespace kestra {

// Fixes the system makes for waypoints known only by their coordinates (from plan files,
// route entry, bearing/distance and runway-threshold keys), kept for the document's life.
class PlanFixes {
 public:
  // A fix at `position`: an existing one at the same place, else a new "f.<name>" (or
  // "f.F-<n>" without a usable name) with the usage of a low-level fix.
  const FixRecord& MakeFixAt(const GeoPoint& position, std::string_view name = {});
  // Stores a fix made elsewhere under its own key (replacing one of the same key).
  const NavRecord& Add(std::unique_ptr<NavRecord> record);
  const NavRecord* Find(std::string_view key) const;
  // A fix at this very place (SamePlace), or null.
  const NavRecord* FindAt(const GeoPoint& position) const;
  void Clear() { fixes_.clear(); }
  size_t Count() const { return fixes_.size(); }
  const std::map<std::string, std::unique_ptr<NavRecord>, std::less<>>& All() const { return fixes_; }

 private:
  std::map<std::string, std::unique_ptr<NavRecord>, std::less<>> fixes_;
};

}  // namespace kestra
