/*
 * Copies a fix and shows its key while it has no name.
 */
#include "navdb/FixRecord.h"

namespace kestra {

std::unique_ptr<NavRecord> FixRecord::Clone() const { return std::make_unique<FixRecord>(*this); }

// A name set to empty text still counts as a name and is returned.
const char* FixRecord::GetName() const { return name_ ? name_->c_str() : GetKey(true); }

}  // namespace kestra
