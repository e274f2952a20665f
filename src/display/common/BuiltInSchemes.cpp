#include "display/common/BuiltInSchemes.h"

#include <array>

namespace kestra {
namespace {

constexpr std::array<BuiltInColor, kColorKeyCount> kColors{{
    {"hsi.airplane", {0, 0, 0}, {255, 255, 255}},
    {"hsi.bearing", {0, 153, 0}, {0, 255, 0}},
    {"hsi.line", {51, 51, 51}, {204, 204, 204}},
    {"hsi.needle", {255, 102, 0}, {255, 255, 0}},
    {"hsi.numeral", {0, 0, 0}, {223, 223, 223}},
    {"hsi.track", {153, 0, 204}, {255, 255, 255}},
    {"map.airport", {204, 0, 0}, {153, 0, 0}},
    {"map.background", {255, 255, 255}, {0, 0, 0}},
    {"map.grid", {0, 0, 0}, {153, 153, 153}},
    {"map.class_b", {0, 0, 204}, {0, 0, 204}},
    {"map.class_c", {204, 0, 204}, {0, 204, 0}},
    {"map.class_d", {0, 0, 204}, {0, 204, 0}},
    {"map.class_x", {0, 0, 204}, {0, 204, 0}},
    {"map.sua", {204, 0, 0}, {204, 0, 0}},
    {"map.fix", {102, 102, 102}, {102, 102, 102}},
    {"map.flightplan", {255, 0, 204}, {204, 0, 204}},
    {"map.flightplan.active", {255, 0, 204}, {255, 0, 255}},
    {"map.track", {128, 0, 255}, {255, 0, 255}},
    {"map.vor", {0, 153, 0}, {0, 255, 0}},
    {"map.ndb", {255, 102, 0}, {255, 102, 0}},
    {"map.navaid", {0, 0, 0}, {255, 255, 255}},
    {"map.navaid.selected", {255, 0, 102}, {255, 0, 255}},
    {"map.info.background", {0, 255, 255}, {51, 102, 255}},
    {"map.info.text", {0, 0, 0}, {255, 255, 255}},
    {"map.runway", {0, 0, 0}, {255, 255, 255}},
    {"map.runway.heading", {0, 0, 0}, {255, 255, 255}},
    {"map.obs.danger", {255, 0, 0}, {255, 0, 0}},
    {"map.obs.caution", {128, 128, 0}, {255, 128, 0}},
    {"geo.land", {238, 232, 170}, {0, 0, 0}},
    {"geo.land.max", {204, 102, 51}, {204, 102, 51}},
    {"geo.water", {102, 153, 255}, {0, 0, 102}},
    {"geo.populated", {204, 204, 204}, {204, 204, 102}},
    {"geo.road", {153, 153, 153}, {102, 102, 51}},
    {"geo.railroad", {153, 153, 153}, {102, 102, 51}},
    {"geo.topo.danger", {255, 0, 0}, {255, 0, 0}},
    {"geo.topo.warning", {255, 204, 0}, {255, 204, 0}},
    {"geo.topo.label", {51, 51, 51}, {204, 204, 204}},
    {"geo.topo.polbnd", {153, 153, 153}, {51, 51, 51}},
    {"nav.text", {255, 255, 255}, {204, 204, 204}},
    {"nav.background", {0, 0, 255}, {0, 0, 204}},
    {"nav.border", {0, 255, 255}, {0, 204, 204}},
    {"nav.header", {0, 0, 255}, {0, 0, 204}},
    {"nav.header.background", {0, 255, 255}, {0, 204, 204}},
}};

}  // namespace

std::span<const BuiltInColor> BuiltInColors() { return kColors; }

void StoreDayColors(SchemeEntries& table) {
  for (const BuiltInColor& c : kColors) table[c.key] = c.day;
}

void StoreNightColors(SchemeEntries& table) {
  for (const BuiltInColor& c : kColors) table[c.key] = c.night;
}

void ApplyDefault2(SchemeEntries& table) {
  table["map.vor"] = {255, 255, 255};
  table["geo.land"] = {0, 192, 128};
  table["geo.populated"] = {238, 232, 170};
  table["map.airport"] = {153, 0, 204};
  table["map.obs.danger"] = table["geo.topo.danger"];
  table["map.obs.caution"] = table["geo.topo.warning"];
  table["hsi.bearing"] = {255, 102, 0};
}

}  // namespace kestra
