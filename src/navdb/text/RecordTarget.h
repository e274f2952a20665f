#pragma once
#include <memory>

#include "navdb/AirportDetails.h"
#include "navdb/NavRecord.h"
#include "navdb/ObstacleRecord.h"

namespace kestra {

// What a text database reader hands its finished records to: the navigation database (with
// its duplicate rules) or the pilot's own fix list.
class RecordTarget {
 public:
  virtual ~RecordTarget() = default;
  // Takes the record; false when it was refused (and deleted).
  virtual bool AddNav(std::unique_ptr<NavRecord> record, bool fromNdbFile) = 0;
  // The runways and frequencies of an airport whose record was kept.
  virtual void AddAirportDetails(std::unique_ptr<AirportDetails>) {}
  virtual void AddNavIndexed(const ObstacleRecord&) {}
};

}  // namespace kestra
