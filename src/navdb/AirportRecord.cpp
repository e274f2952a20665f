/*
 * Builds an airport's texts from its flag bits, its elevation and its separately kept details. The
 * frequency text looks the details up in the published database by airportId, then passes them to
 * a formatter that also accepts null. The information text needs only the record itself.
 */
#include "navdb/AirportRecord.h"

#include "navdb/AirportDetails.h"
#include "navdb/FrequencyTypes.h"
#include "navdb/NavDatabase.h"
#include "navdb/NavTexts.h"

namespace kestra {

const char* FuelText(unsigned bit) {
  static const char* const kFuel[] = {"80 ",     "100 ",   "100LL ", "115 ",   "JET/A ", "JET/A1 ",
                                      "JET/A1+ ", "JET/B ", "JET/B+ ", "MOGAS ", "JET/A+ "};
  // The bound check keeps the index inside the table: bit 8 gives entry 2, "100LL ".
  if (bit < kAirportFuelFirstBit || bit > kAirportFuelLastBit) return "";
  return kFuel[bit - kAirportFuelFirstBit];
}

std::unique_ptr<NavRecord> AirportRecord::Clone() const {
  return std::make_unique<AirportRecord>(*this);
}

std::string AirportRecord::GetFreqText() const {
  NavDatabase* database = NavDatabase::Published();
  if (!database) return FreqTextWith(nullptr);
  // The unique_ptr owns the details and must outlive the call that gets its raw pointer.
  std::unique_ptr<AirportDetails> details = database->FindAirportDetails(airportId, false);
  return FreqTextWith(details.get());
}

std::string AirportRecord::FreqTextWith(const AirportDetails* details) const {
  std::string prefix;
  if (details) {
    for (const FrequencyRecord& f : details->frequencies) {
      const char* shortName = FrequencyShortName(f.type);
      if (std::string_view(shortName) == "TWR" || std::string_view(shortName) == "CTAF" ||
          std::string_view(shortName) == "UNIC") {
        // One fitting frequency settles the prefix, so the scan stops here.
        prefix = "  ";
        break;
      }
    }
  }
  if (elevation == kNoAltitude) return prefix;
  return prefix + std::to_string(elevation) + "msl";
}

std::string AirportRecord::GetInfoText() const {
  std::string text;
  if (IsUserEntry()) text += std::string("*") + kText61369UserEntry + "\r\n\r\n";
  // Flags 0x105, for example, mean public use (4), tower yes (1) and fuel bit 8.
  switch (flags & kAirportUseMask) {
    case 4: text += "USE: PUBLIC\r\n\r\n"; break;
    case 8: text += "USE: PRIVATE\r\n\r\n"; break;
    case 12: text += "USE: MILITARY\r\n\r\n"; break;
    default: break;
  }
  if (!IsPrivate()) {
    if ((flags & kAirportTowerMask) == 1) text += "TOWER: YES\r\n\r\n";
    if ((flags & kAirportTowerMask) == 2) text += "TOWER: NO\r\n\r\n";
  }
  std::string fuel;
  for (unsigned bit = kAirportFuelFirstBit; bit <= kAirportFuelLastBit; ++bit) {
    // Each fuel text ends in a blank, so they join without a separator.
    if (flags & (1u << bit)) fuel += FuelText(bit);
  }
  if (!fuel.empty()) text += "FUEL: " + fuel + "\r\n\r\n";
  return text + info;
}

}  // namespace kestra
