/*
 * Finds a runway or a frequency line of one airport by scanning the lists in stored order, so the
 * first fitting entry wins.
 */
#include "navdb/AirportDetails.h"

#include "navdb/FrequencyTypes.h"

namespace kestra {

const RunwayRecord* AirportDetails::FindRunway(std::string_view ident) const {
  for (const RunwayRecord& runway : runways) {
    if (runway.highEndIdent == ident || runway.lowEndIdent == ident) return &runway;
  }
  return nullptr;
}

bool AirportDetails::AppendFrequency(std::string_view typeShortName, std::string& text) const {
  for (const FrequencyRecord& f : frequencies) {
    if (typeShortName != FrequencyShortName(f.type)) continue;
    if (!text.empty()) text += "\n";
    text.append(typeShortName);
    text += " ";
    // freq1 goes first; freq2 is used only when freq1 is 0.0, and with both at 0.0 a line reads
    // "TWR N/A".
    if (f.freq1 != 0.0) text += f.FormatFreq(1, true);
    else if (f.freq2 == 0.0) text += "N/A";
    else text += f.FormatFreq(2, true);
    return true;
  }
  return false;
}

}  // namespace kestra
