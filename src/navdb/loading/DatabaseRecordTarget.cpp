#include "navdb/loading/DatabaseRecordTarget.h"

#include "navdb/NavDatabase.h"
#include "navdb/loading/IcaoLetter.h"

namespace kestra {

bool DatabaseRecordTarget::AddNav(std::unique_ptr<NavRecord> record, bool fromNdbFile) {
  if (!record) return false;
  // The identifier is kept for the report: the record is gone once refused.
  std::string ident = record->GetKey(true);
  // The database itself refuses a key it holds; only the alternate airport key needs asking.
  bool taken = false;
  const char* key = record->GetKey();
  if (fromNdbFile && key[0] == 'a' && key[1] == '.') {
    std::string alternate = AlternateAirportKey(ident, IcaoLetter());
    taken = !alternate.empty() && database_.HoldsKey(alternate);
  }
  if (!taken && database_.AddNav(std::move(record), fromNdbFile)) return true;
  report_.Append("Nav " + ident +
                 (fromNdbFile ? " not used. Already exists in a .NDB or .UDB.TXT file.\r\n"
                              : " not used. Already exists in a .UDB.TXT file.\r\n"));
  return false;
}

void DatabaseRecordTarget::AddAirportDetails(std::unique_ptr<AirportDetails> details) {
  database_.AddAirportDetails(std::move(details));
}

void DatabaseRecordTarget::AddNavIndexed(const ObstacleRecord& obstacle) {
  database_.AddNavIndexed(obstacle);
}

}  // namespace kestra
