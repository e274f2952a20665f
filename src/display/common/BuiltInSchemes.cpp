/*
 * Keeps the day and night value of each colour key side by side in one constant table and copies
 * either column into a scheme map. ColorTable begins each new map with one of the two Store
 * functions and may then lay ApplyDefault2 or a scheme file over the day values. That first step
 * supplies the full set of keys, and ApplyDefault2 changes just a few of them.
 */
#include "display/common/BuiltInSchemes.h"

#include <array>

namespace kestra {
namespace {

// Day and night colour of each key. Every text reads at 4.5:1 against what lies behind it (its
// halo or its box); at night nothing is brighter than a fifth of white (relative luminance 0.2),
// the day scheme's page, so the screen does not dazzle a pilot whose eyes are dark-adapted.
constexpr std::array<BuiltInColor, kColorKeyCount> kColors{{
    {"hsi.airplane", {0, 0, 0}, {121, 121, 121}},
    {"hsi.bearing", {0, 153, 0}, {0, 141, 0}},
    {"hsi.line", {51, 51, 51}, {121, 121, 121}},
    {"hsi.needle", {255, 102, 0}, {125, 125, 0}},
    {"hsi.numeral", {0, 0, 0}, {121, 121, 121}},
    {"hsi.track", {153, 0, 204}, {121, 121, 121}},
    {"map.airport", {204, 0, 0}, {243, 0, 0}},
    {"map.background", {255, 255, 255}, {0, 0, 0}},
    {"map.grid", {0, 0, 0}, {121, 121, 121}},
    {"map.class_b", {0, 0, 204}, {100, 100, 255}},
    {"map.class_c", {204, 0, 204}, {0, 141, 0}},
    {"map.class_d", {0, 0, 204}, {0, 141, 0}},
    {"map.class_x", {0, 0, 204}, {0, 141, 0}},
    {"map.sua", {204, 0, 0}, {243, 0, 0}},
    {"map.fix", {102, 102, 102}, {121, 121, 121}},
    {"map.flightplan", {200, 0, 170}, {213, 0, 213}},
    {"map.flightplan.active", {255, 0, 204}, {213, 0, 213}},
    {"map.track", {128, 0, 255}, {213, 0, 213}},
    {"map.vor", {0, 128, 0}, {0, 141, 0}},
    {"map.ndb", {200, 70, 0}, {206, 81, 0}},
    {"map.navaid", {0, 0, 0}, {121, 121, 121}},
    {"map.navaid.selected", {215, 0, 90}, {213, 0, 213}},
    {"map.info.background", {0, 255, 255}, {0, 0, 40}},
    {"map.info.text", {0, 0, 0}, {122, 122, 122}},
    {"map.runway", {0, 0, 0}, {121, 121, 121}},
    {"map.runway.heading", {0, 0, 0}, {121, 121, 121}},
    {"map.obs.danger", {220, 0, 0}, {243, 0, 0}},
    {"map.obs.caution", {112, 112, 0}, {190, 94, 0}},
    {"geo.land", {238, 232, 170}, {0, 0, 0}},
    {"geo.land.max", {204, 102, 51}, {189, 94, 46}},
    {"geo.water", {102, 153, 255}, {0, 0, 102}},
    {"geo.populated", {204, 204, 204}, {64, 64, 32}},
    {"geo.road", {153, 153, 153}, {102, 102, 51}},
    {"geo.railroad", {153, 153, 153}, {102, 102, 51}},
    {"geo.topo.danger", {255, 0, 0}, {243, 0, 0}},
    {"geo.topo.warning", {255, 204, 0}, {148, 117, 0}},
    {"geo.topo.label", {51, 51, 51}, {121, 121, 121}},
    {"geo.topo.polbnd", {153, 153, 153}, {51, 51, 51}},
    {"nav.text", {255, 255, 255}, {122, 122, 122}},
    {"nav.background", {0, 0, 255}, {0, 0, 40}},
    {"nav.border", {0, 255, 255}, {0, 135, 135}},
    {"nav.header", {0, 0, 255}, {0, 0, 40}},
    {"nav.header.background", {0, 255, 255}, {0, 135, 135}},
}};

}  // namespace

// The table has static storage, so the span stays valid for the whole run.
std::span<const BuiltInColor> BuiltInColors() { return kColors; }

void StoreDayColors(SchemeEntries& table) {
  // Entries under other keys are left alone. Each row needs a key: if kColorKeyCount were larger
  // than the number of rows, the remaining ones would hold null keys, which cannot be made into a
  // std::string.
  for (const BuiltInColor& c : kColors) table[c.key] = c.day;
}

void StoreNightColors(SchemeEntries& table) {
  // Writes the same keys as StoreDayColors, so either function fully replaces the built-in values
  // left by the other.
  for (const BuiltInColor& c : kColors) table[c.key] = c.night;
}

void ApplyDefault2(SchemeEntries& table) {
  table["map.vor"] = {255, 255, 255};
  table["geo.land"] = {0, 192, 128};
  // This is the colour the day scheme gives to land, which has just been changed.
  table["geo.populated"] = {238, 232, 170};
  table["map.airport"] = {153, 0, 204};
  // Over the day values this turns {220, 0, 0} into {255, 0, 0}, and the next line turns {112,
  // 112, 0} into {255, 204, 0}. A missing terrain key would be added with a default colour and
  // copied, so the day values must be stored first.
  table["map.obs.danger"] = table["geo.topo.danger"];
  table["map.obs.caution"] = table["geo.topo.warning"];
  // The same colour as hsi.needle in the day scheme.
  table["hsi.bearing"] = {255, 102, 0};
}

}  // namespace kestra
