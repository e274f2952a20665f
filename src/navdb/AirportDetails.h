#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "navdb/FrequencyRecord.h"
#include "navdb/RunwayRecord.h"

namespace kestra {

// The runways and frequencies of one airport, kept apart from its record and found by the
// airport's database identifier. A copy copies every runway and frequency.
class AirportDetails {
 public:
  // The first runway one of whose ends is called `ident`, else null.
  const RunwayRecord* FindRunway(std::string_view ident) const;
  // Appends "\n" (when `text` is not empty), the type's short name, " " and the first
  // frequency of that type ("N/A" when it has none); false when no frequency has the type.
  bool AppendFrequency(std::string_view typeShortName, std::string& text) const;

  std::string ident;      // identifier without prefix
  std::string airportId;  // the key the details are stored under
  std::vector<RunwayRecord> runways;
  std::vector<FrequencyRecord> frequencies;
};

}  // namespace kestra
