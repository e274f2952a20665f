#pragma once
#include "navdb/ElevatedSiteRecord.h"

namespace kestra {

class AirportDetails;

// Airport flag bits.
inline constexpr uint32_t kAirportTowerMask = 0x3;   // 1 yes, 2 no
inline constexpr uint32_t kAirportUseMask = 0xC;     // 4 public, 8 private, 12 military
inline constexpr uint32_t kAirportFuelFirstBit = 6;  // fuel kinds in bits 6 to 16
inline constexpr uint32_t kAirportFuelLastBit = 16;
inline constexpr uint32_t kAirportUserEntry = 0x20000;

// An airport with its database identifier (the key of its runways and frequencies).
class AirportRecord : public ElevatedSiteRecord {
 public:
  std::unique_ptr<NavRecord> Clone() const override;
  int GetType() const override { return kTypeAirport; }
  // Two blanks when the airport has a tower, CTAF or UNICOM frequency, then "%dmsl" when the
  // elevation is known. The frequencies come from the process's navigation database.
  std::string GetFreqText() const override;
  // As GetFreqText with the given details (null: none).
  std::string FreqTextWith(const AirportDetails* details) const;
  // Use, tower and fuel lines, then the remarks.
  std::string GetInfoText() const;

  bool IsPrivate() const { return (flags & kAirportUseMask) == 8; }
  bool IsUserEntry() const { return (flags & kAirportUserEntry) != 0; }

  std::string airportId;
  uint32_t flags = 0;
  std::string info;
};

// The fuel text of a flag bit (6 to 16), e.g. "100LL "; empty for other bits.
const char* FuelText(unsigned bit);

}  // namespace kestra
