/*
 * Collects the fixes by acting as the reader's own record target: Load starts an NdbTextReader on
 * this object, which delivers records through AddNav. The lock is taken per record rather than for
 * the whole file, so readers on other threads can see a partly filled list.
 */
#include "navdb/loading/UserFixList.h"

#include <cstring>

#include "navdb/text/NdbTextReader.h"

namespace kestra {

std::string UserFixList::Load(const std::string& path, ReportOutput& report) {
  NdbTextReader reader(*this);
  return reader.LoadFile(path, report);
}

bool UserFixList::AddNav(std::unique_ptr<NavRecord> record, bool) {
  if (!record) return false;
  MutexLock guard(lock_);
  for (const auto& held : records_) {
    // A repeated key is refused, also across two Load calls, since Load does not clear the list
    // first.
    if (std::strcmp(held->GetKey(), record->GetKey()) == 0) return false;
  }
  records_.push_back(std::move(record));
  return true;
}

size_t UserFixList::Count() const {
  MutexLock guard(lock_);
  return records_.size();
}

std::unique_ptr<NavRecord> UserFixList::CloneAt(size_t index) const {
  MutexLock guard(lock_);
  // Cloned while the lock is held; afterwards Clear could destroy the held record.
  return index < records_.size() ? records_[index]->Clone() : nullptr;
}

std::unique_ptr<NavRecord> UserFixList::CloneOf(std::string_view key) const {
  MutexLock guard(lock_);
  for (const auto& held : records_) {
    if (key == held->GetKey()) return held->Clone();
  }
  return nullptr;
}

std::vector<std::string> UserFixList::Keys() const {
  MutexLock guard(lock_);
  std::vector<std::string> keys;
  for (const auto& held : records_) keys.emplace_back(held->GetKey());
  return keys;
}

void UserFixList::Clear() {
  MutexLock guard(lock_);
  records_.clear();
}

}  // namespace kestra
