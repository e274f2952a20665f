#pragma once
#include <cstdint>
#include <string>

#include "gps/FixState.h"

namespace kestra::nmeatool {

// One line of output per tick: the CSV row or a line for people.
class FixPrinter {
 public:
  static constexpr const char* kCsvHeader =
      "line,lat_deg,lon_deg,ground_speed_kt,track_true_deg,gps_alt_ft,fix_quality,sats_used";

  FixPrinter(const FixState& fix, bool csv) : fix_(fix), csv_(csv) {}
  std::string Row(uint64_t line) const;

 private:
  const FixState& fix_;
  bool csv_;
};

}  // namespace kestra::nmeatool
