#pragma once
#include <string>

#include "traffic/TrafficPicture.h"

namespace kestra::nmeatool {

// The rows --traffic prints: one per target of a tick, fields left empty where the target
// does not tell.
class TrafficPrinter {
 public:
  static constexpr const char* kCsvHeader = "address,callsign,lat_deg,lon_deg,alt_ft,track_deg,speed_kt,vs_fpm,age_s";

  // Every row of the picture, each ending in a line feed.
  static std::string Rows(const TrafficPicture& picture);
  static std::string Row(const TrafficTarget& target);
};

}  // namespace kestra::nmeatool
