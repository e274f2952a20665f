#pragma once
#include "navdb/text/RecordTarget.h"
#include "navdb/text/ReportOutput.h"

namespace kestra {

class NavDatabase;

// The navigation database as the target of the text readers, with the rules for records
// that are already there: the first .UDB.TXT file that defines a key wins, and a .NDB record
// never replaces one of either kind, nor an airport that differs only by the ICAO letter.
// Every refusal becomes a report line.
class DatabaseRecordTarget : public RecordTarget {
 public:
  DatabaseRecordTarget(NavDatabase& database, ReportOutput& report)
      : database_(database), report_(report) {}

  bool AddNav(std::unique_ptr<NavRecord> record, bool fromNdbFile) override;
  void AddAirportDetails(std::unique_ptr<AirportDetails> details) override;
  void AddNavIndexed(const ObstacleRecord& obstacle) override;

 private:
  NavDatabase& database_;
  ReportOutput& report_;
};

}  // namespace kestra
