#include "core/StringTable.h"

#include <algorithm>
#include <array>
#include <utility>

namespace kestra {

namespace {

// Sorted by number.
constexpr std::array<std::pair<int, const char*>, 9> kStrings = {{
    {61211, "Error"},
    {61212, "Not found!"},
    {61247, "Invalid name!"},
    {61248, "Name too long!"},
    {61263, "%s navaid not found!"},
    {61271, "Failed..fix in use!"},
    {61272, "No more entries allowed!"},
    {61293, "Added '%s'"},
    {61378, "If you don't see any fixes, you may have to zoom in."},
}};

}  // namespace

std::string LoadString(int id) {
  auto it = std::lower_bound(kStrings.begin(), kStrings.end(), id,
                             [](const auto& entry, int key) { return entry.first < key; });
  return it != kStrings.end() && it->first == id ? it->second : std::string();
}

}  // namespace kestra
