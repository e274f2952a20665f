#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "navdb/FixRecord.h"

namespace kestra {

// The pilot's own fixes, keyed "f.U.<name>", kept in UserFix.NDB between runs.
class UserFixes {
 public:
  // Says whether a key may not be deleted or renamed now (it is flown or in the plan).
  using InUseCheck = std::function<bool(std::string_view key)>;

  explicit UserFixes(InUseCheck inUse = {}) : inUse_(std::move(inUse)) {}

  // Adds a fix read from the user-fix file; the older key form "f.U-name" becomes "f.U.name".
  // False when the key is taken or does not fit.
  bool AddLoaded(std::unique_ptr<FixRecord> fix);

  // "Failed..fix in use!" when the key is flown or in the plan, else empty.
  std::string CanDeleteUserFix(std::string_view key) const;
  // Creates (no old key), renames, or deletes (no new name) a user fix. An empty new name
  // generates "U.FIX<n>"; a leading "U." of a given name is dropped. Returns an error text or
  // empty; on an error nothing changes. `createdKey` receives the key of the new fix.
  std::string SetUserFix(std::string_view oldKey, std::optional<std::string_view> newName,
                         const GeoPoint& position, bool isVrp, std::string* createdKey = nullptr);

  const FixRecord* Find(std::string_view key) const;
  const std::map<std::string, std::unique_ptr<FixRecord>, std::less<>>& All() const { return fixes_; }
  bool Modified() const { return modified_; }

  // The user-fix file text: one line per fix, key without "f.", VRP mark, latitude, longitude.
  std::string FileText() const;
  // Writes the file (replacing it atomically) when something changed; false when that failed
  // (with the system's reason in `error` when given).
  bool SaveIfModified(const std::string& path, std::error_code* error = nullptr);

 private:
  InUseCheck inUse_;
  std::map<std::string, std::unique_ptr<FixRecord>, std::less<>> fixes_;
  bool modified_ = false;
};

}  // namespace kestra
