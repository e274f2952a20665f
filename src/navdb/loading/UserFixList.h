#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "navdb/text/RecordTarget.h"
#include "platform/Mutex.h"

namespace kestra {

class ReportOutput;

// The pilot's own fixes (UserFix.NDB), kept apart from the navigation database by the
// document. The first record of a key is kept, in file order. Filled by the loading thread
// while the user interface may already read it.
class UserFixList : public RecordTarget {
 public:
  // Reads a UserFix.NDB file; the reader's result text ("File open error." or empty).
  std::string Load(const std::string& path, ReportOutput& report);

  bool AddNav(std::unique_ptr<NavRecord> record, bool fromNdbFile) override;

  size_t Count() const;
  // A copy of the record at `index`, or of the one with `key`; null when there is none.
  std::unique_ptr<NavRecord> CloneAt(size_t index) const;
  std::unique_ptr<NavRecord> CloneOf(std::string_view key) const;
  std::vector<std::string> Keys() const;
  void Clear();

 private:
  mutable Mutex lock_;
  std::vector<std::unique_ptr<NavRecord>> records_ KESTRA_GUARDED_BY(lock_);
};

}  // namespace kestra
