/*
 * Copies a site record, shows its elevation as text and cuts a new name to kMaxRecordName bytes.
 */
#include "navdb/ElevatedSiteRecord.h"

namespace kestra {

std::unique_ptr<NavRecord> ElevatedSiteRecord::Clone() const {
  return std::make_unique<ElevatedSiteRecord>(*this);
}

std::string ElevatedSiteRecord::GetFreqText() const {
  // Without this test the sentinel for an unknown elevation would be printed as a height.
  if (elevation == kNoAltitude) return {};
  return std::to_string(elevation) + "msl";
}

void ElevatedSiteRecord::SetName(std::string_view text) {
  name_.assign(text.substr(0, kMaxRecordName));
}

}  // namespace kestra
