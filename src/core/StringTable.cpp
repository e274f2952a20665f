#include "core/StringTable.h"

#include <algorithm>
#include <array>
#include <utility>

namespace kestra {

namespace {

// Sorted by number.
constexpr std::array<std::pair<int, const char*>, 19> kStrings = {{
    {61211, "Error"},
    {61212, "Not found!"},
    {61229, "Aborting"},
    {61247, "Invalid name!"},
    {61248, "Name too long!"},
    {61259, "%s navaid/airway not found or data expired!"},
    {61260, "No leading fix found for %s airway!"},
    {61261, "No trailing fix found for %s airway!"},
    {61262, "Fix %s of %s airway not found!"},
    {61263, "%s navaid not found!"},
    {61271, "Failed..fix in use!"},
    {61272, "No more entries allowed!"},
    {61293, "Added '%s'"},
    {61294, "Invalid OBS!"},
    {61308, "Invalid format!"},
    {61309, "Unsupported file-type!"},
    {61337, "Enter the identifiers in the flight-plan separated by SPACE key.\nYou can include Victor/Jetway identifiers.\nIf airport has same identifier as nav-aid, prefix icao-code for airport."},
    {61364, "Invalid altitude. Format is feet in hundreds (e.g. 1.2 = 120 ft)."},
    {61378, "If you don't see any fixes, you may have to zoom in."},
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
