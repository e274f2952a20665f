#include "core/StringTable.h"

#include <algorithm>
#include <array>
#include <utility>

namespace kestra {

namespace {

// Sorted by number.
constexpr std::array<std::pair<int, const char*>, 51> kStrings = {{
    {61211, "Error"},
    {61212, "Not found!"},
    {61214, "Invalid time!"},
    {61215, "Specify message!"},
    {61228, "Loading"},
    {61229, "Aborting"},
    {61231, "No Kestra database(s) found in"},
    {61245, "Port already open!"},
    {61246, "Used or Non-existent Port!"},
    {61247, "Invalid name!"},
    {61248, "Name too long!"},
    {61254, "No Gps Rcvr Activity"},
    {61255, "Waiting for NMEA Data"},
    {61256, "Waiting for NMEA gprmc or gpvtg"},
    {61257, "Waiting for NMEA gpgga"},
    {61258, "Locating Satellites"},
    {61259, "%s navaid/airway not found or data expired!"},
    {61260, "No leading fix found for %s airway!"},
    {61261, "No trailing fix found for %s airway!"},
    {61262, "Fix %s of %s airway not found!"},
    {61263, "%s navaid not found!"},
    {61271, "Failed..fix in use!"},
    {61272, "No more entries allowed!"},
    {61274, "Database(s) Load Status"},
    {61275, "Gear Down!"},
    {61278, "Auto-zoom/view enabled"},
    {61279, "Auto-zoom/view disabled for %d secs."},
    {61293, "Added '%s'"},
    {61294, "Invalid OBS!"},
    {61308, "Invalid format!"},
    {61309, "Unsupported file-type!"},
    {61313, "Expired Database...approach-mode disabled!"},
    {61328, "Page"},
    {61337, "Enter the identifiers in the flight-plan separated by SPACE key.\nYou can include Victor/Jetway identifiers.\nIf airport has same identifier as nav-aid, prefix icao-code for airport."},
    {61338, "P shows the next page, Z and Shift+Z zoom, G opens Go To. Click a hint to close it."},
    {61340, "Click a symbol on the map for its details; Left and Right zoom out and in."},
    {61341, "Edit mode: the arrow keys or a drag near the page edge move the map; click a symbol to add it to the flight plan."},
    {61352, "The databases are loading. This takes a moment."},
    {61354, "Click on runway-label to select active-runway.\nSelect Options.Resume Nav menu to exit approach-mode."},
    {61356, "Flight plan: Up and Down choose a waypoint, Enter flies direct to it, F returns."},
    {61357, "Nearest: the arrow keys choose, Enter flies direct to the choice, N returns."},
    {61359, "Runway-extension not available for this runway!\nClick OK on next window for airport bearing (not as precise)."},
    {61360, "Approach-mode NOT available for this runway!"},
    {61363, "DVS"},
    {61364, "Invalid altitude. Format is feet in hundreds (e.g. 1.2 = 120 ft)."},
    {61366, "WARNING"},
    {61367, "Runway (TDZE) elevation not available. Use Airport elevation?"},
    {61369, "WARNING: User database entry."},
    {61374, "SIM-MODE"},
    {61378, "If you don't see any fixes, you may have to zoom in."},
    {61379, "Invalid Port"},
}};

}  // namespace

std::string LoadString(int id) {
  auto it = std::lower_bound(kStrings.begin(), kStrings.end(), id,
                             [](const auto& entry, int key) { return entry.first < key; });
  return it != kStrings.end() && it->first == id ? it->second : std::string();
}

std::string FormatString(int id, const std::string& first, const std::string& second) {
  std::string text = LoadString(id);
  size_t from = 0;
  for (const std::string* value : {&first, &second}) {
    size_t at = text.find("%s", from);
    if (at == std::string::npos) break;
    text.replace(at, 2, *value);
    from = at + value->size();  // a value holding "%s" is not filled in again
  }
  return text;
}

}  // namespace kestra
