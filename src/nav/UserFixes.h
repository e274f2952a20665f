#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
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

  // The user-fix file text: one line per fix, key without "f.", name, VRP mark, latitude,
  // longitude. With the text of the file it replaces, that file's own lines stay where they
  // were: comments, lines that do not give a fix, fixes added to it meanwhile, and the lines
  // of fixes not changed in this run as the pilot wrote them. Changed fixes take their line's
  // place, deleted ones leave, new ones follow at the end.
  std::string FileText(std::string_view previousFile = {}) const;
  // Writes the file (replacing it atomically) when something changed; false when that failed
  // (with the system's reason in `error` when given). Before the first write of a run the
  // file as it was is kept as UserFix.NDB.bak beside it; a file that is there but cannot be
  // read is not replaced.
  bool SaveIfModified(const std::string& path, std::error_code* error = nullptr);

 private:
  InUseCheck inUse_;
  std::map<std::string, std::unique_ptr<FixRecord>, std::less<>> fixes_;
  // Keys made or changed, and keys deleted or renamed away, since the start of the run.
  std::set<std::string, std::less<>> changed_;
  std::set<std::string, std::less<>> removed_;
  bool modified_ = false;
  bool backedUp_ = false;
};

}  // namespace kestra
