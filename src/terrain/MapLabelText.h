#pragma once
#include <string>
#include <utility>

namespace kestra {

// A label text with "|" holds two names (a road's two sides, say): the parts before and
// after the first "|". A plain text gives itself and an empty second name.
std::pair<std::string, std::string> SplitLabel(const std::string& text);

// A spot height on the base map: "%d msl" in feet, or in metres (x 0.3048, rounded half away
// from zero) when the altitude unit is metres.
std::string ElevationLabelText(int elevationFt, bool metres);

}  // namespace kestra
