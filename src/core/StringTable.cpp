#include "core/StringTable.h"

#include <algorithm>
#include <array>
#include <utility>

namespace kestra {

namespace {

// Sorted by number.
constexpr std::array<std::pair<int, const char*>, 16> kStrings = {{
    {61211, "Error"},
    {61212, "Not found!"},
    {61247, "Invalid name!"},
    {61248, "Name too long!"},
    {61263, "%s navaid not found!"},
    {61271, "Failed..fix in use!"},
    {61272, "No more entries allowed!"},
    {61293, "Added '%s'"},
    {61294, "Invalid OBS!"},
    {61313, "Expired Database...approach-mode disabled!"},
    {61354, "Click on runway-label to select active-runway.\nSelect Options.Resume Nav menu to exit approach-mode."},
    {61359, "Runway-extension not available for this runway!\nClick OK on next window for airport bearing (not as precise)."},
    {61360, "Approach-mode NOT available for this runway!"},
    {61366, "WARNING"},
    {61367, "Runway (TDZE) elevation not available. Use Airport elevation?"},
    {61378, "If you don't see any fixes, you may have to zoom in."},
}};

}  // namespace

std::string LoadString(int id) {
  auto it = std::lower_bound(kStrings.begin(), kStrings.end(), id,
                             [](const auto& entry, int key) { return entry.first < key; });
  return it != kStrings.end() && it->first == id ? it->second : std::string();
}

}  // namespace kestra
