/*
 * Turns a text number into the words shown to the user, and fills names or paths into the texts
 * that have gaps. The texts sit in one compile-time table of number and literal pairs, which
 * LoadString searches. FormatString starts from LoadString's copy and puts its two values into the
 * "%s" places from left to right. Both answer an unknown number with an empty string, not an
 * error. A new entry must go in at its place by number: a misplaced one can make the search miss
 * numbers that are in the table.
 */
#include "core/StringTable.h"

#include <algorithm>
#include <array>
#include <utility>

namespace kestra {

namespace {

// Sorted by number (looked up by binary search); the count follows the entries.
constexpr auto kStrings = std::to_array<std::pair<int, const char*>>({
    {1231, "Enables display of attitude-indicator page.\n\nSelect the correct Port/Speed to which the Vanta module is connected.\nDefault is COM1 and 115200."},
    {1232, "Select option if a gps receiver is connected directly to the Vanta module. This will override the gps settings on the Pref1 page."},
    {61211, "Error"},
    {61212, "Not found!"},
    {61213, "Airport"},
    {61214, "Invalid time!"},
    {61215, "Specify message!"},
    {61220, "Invalid radial!"},
    {61221, "Find...\tG"},
    {61222, "Goto...\tG"},
    {61223, "Select Port AND Baud rate!"},
    {61224, "Check Auto-set to let Kestra find the receiver: it tries the serial ports at the usual speeds until NMEA data arrives, then keeps the port that worked."},
    {61225, "Help"},
    {61226, "The port the GPS receiver is connected to. Type a name that is not in the list into the field."},
    {61227, "The speed (baud rate) the GPS receiver sends at; most receivers send NMEA at 4800."},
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
    {61264, "Preferences"},
    {61271, "Failed..fix in use!"},
    {61272, "No more entries allowed!"},
    {61274, "Database(s) Load Status"},
    {61275, "Gear Down!"},
    {61277, "Connected!"},
    {61278, "Auto-zoom/view enabled"},
    {61279, "Auto-zoom/view disabled for %d secs."},
    {61282, "Airport Info"},
    {61283, "POSITION"},
    {61284, "GS"},
    {61285, "BRG"},
    {61286, "BEARING"},
    {61287, "DIST"},
    {61288, "ETE"},
    {61289, "ETA"},
    {61290, "ALT"},
    {61291, "TRACK"},
    {61292, "X-TRK"},
    {61293, "Added '%s'"},
    {61294, "Invalid OBS!"},
    {61308, "Invalid format!"},
    {61309, "Unsupported file-type!"},
    {61310, "Include User-Created Airports"},
    {61311, "Hard-Surface Only"},
    {61312, "Min. Rwy Len (ft)"},
    {61313, "Expired Database...approach-mode disabled!"},
    {61328, "Page"},
    {61330, "Select Viewable Display-Pages:"},
    {61332, "You have to select at-least one page!"},
    {61337, "Enter the identifiers in the flight-plan separated by SPACE key.\nYou can include Victor/Jetway identifiers.\nIf airport has same identifier as nav-aid, prefix icao-code for airport."},
    {61338, "P shows the next page, Z and Shift+Z zoom. Click a hint to close it."},
    {61340, "Z and Shift+Z zoom; Left and Right turn in the simulator, zoom otherwise. Click an airspace label for its details."},
    {61341, "Edit mode: the arrow keys or a drag near the page edge move the map."},
    {61342, "D flies direct to it, I shows the airport's information, RWY its runways; the blue button adds a DME label."},
    {61343, "+ adds it to the flight plan, - takes it out."},
    {61352, "The databases are loading. This takes a moment."},
    {61354, "Click on runway-label to select active-runway.\nSelect Options.Resume Nav menu to exit approach-mode."},
    {61355, "Click a DME label for the radial; click it again to remove it."},
    {61356, "Flight plan: Up and Down choose a waypoint, Enter flies direct to it, F returns."},
    {61357, "Nearest: the arrow keys choose, Enter flies direct to the choice, N returns."},
    {61359, "Runway-extension not available for this runway!\nClick OK on next window for airport bearing (not as precise)."},
    {61360, "Approach-mode NOT available for this runway!"},
    {61362, "Invalid Altitude!"},
    {61363, "DVS"},
    {61364, "Invalid altitude. Format is feet in hundreds (e.g. 1.2 = 120 ft)."},
    {61366, "WARNING"},
    {61367, "Runway (TDZE) elevation not available. Use Airport elevation?"},
    {61369, "WARNING: User database entry."},
    {61374, "SIM-MODE"},
    {61377, "No entries found...you may have to get a more recent database version."},
    {61378, "If you don't see any fixes, you may have to zoom in."},
    {61379, "Invalid Port"},
    {61382, "Wrong version\nUpdate plug-in module!"},
    {61383, "Wrong version\nUpdate this program!"},
    {61384, "Invalid plug-in module!"},
    {61385, "Format: Decimal with western and southern hemisphere negative.\nSet both to 0 to use default."},
    {62001, "No program to show the help page was found. The help page is %s: open it in a web browser."},
    {62002, "The help page %s was not found beside the program or in the shared data folder."},
    {62003, "No program to show text files was found. The load report is %s: open it in a text editor."},
    {62004, "The load report could not be written to %s."},
    {62005, "%s navaid/airway not found!"},
    {62006, "EXPIRED DATABASE"},
    // The document's and the view's own texts.
    {62101, "No gps signal!"},
    {62102, "No flight plan to save"},
    {62103, "No track to save"},
    {62104, "Disclaimer"},
    {62105,
     "Kestra is an aid to situational awareness only.\n\n"
     "It is not certified for navigation. Its data may be incomplete, out of date or wrong, "
     "and the receiver may fail without warning. Always navigate with current charts and "
     "approved instruments, and keep looking outside.\n\n"
     "Do you accept these terms?"},
    {62106, "I &Accept"},
    {62107, "Reset Failed!"},
    {62108, "Vanta"},
});

}  // namespace

// The search narrows to the first entry whose number is not below `id`, then accepts it only on an
// exact match. The result is a new std::string built from the literal, so a caller may edit it, as
// FormatString does, without touching the table.
std::string LoadString(int id) {
  // The comparison takes an entry on the left and a bare number on the right, the order
  // std::lower_bound passes them in, so no dummy pair has to be built for the search.
  auto it = std::lower_bound(kStrings.begin(), kStrings.end(), id,
                             [](const auto& entry, int key) { return entry.first < key; });
  // The numbers have gaps, so landing on an entry is not yet a find: 61216 stops at 61220 and
  // gives an empty string. A number above the last entry stops at end(), which has to be tested
  // first because it must not be dereferenced.
  return it != kStrings.end() && it->first == id ? it->second : std::string();
}

// Works by plain text search, not printf. For 61262 with "ABC" and "V12", "Fix %s of %s airway not
// found!" takes "ABC" at position 4, the search resumes at 7 and meets the next place at 11, which
// gives "Fix ABC of V12 airway not found!". Only "%s" is recognised: the "%d" in 61279 stays in
// the text as it is.
std::string FormatString(int id, const std::string& first, const std::string& second) {
  std::string text = LoadString(id);
  size_t from = 0;
  // Pointers keep the list from copying both strings; their order here is the order in which the
  // places are filled.
  for (const std::string* value : {&first, &second}) {
    size_t at = text.find("%s", from);
    // A text with fewer places than values leaves the rest unused: 61263 has one place, so
    // `second` is dropped. The empty text of an unknown number ends here on the first pass. Where
    // a text has two places and `second` was omitted, the empty default still replaces the second
    // "%s", so the mark vanishes from the message.
    if (at == std::string::npos) break;
    text.replace(at, 2, *value);
    from = at + value->size();  // a value holding "%s" is not filled in again
  }
  return text;
}

}  // namespace kestra
