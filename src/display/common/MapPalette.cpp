/*
 * Builds the 256-entry palette from one snapshot of the colour table. The slot table gives a
 * scheme key for each fixed index, and the land ramp is interpolated between two further keys.
 * Indexes 0 and 31 are written by neither and stay black from the default construction. Quads
 * repacks whatever the entries hold when it is called.
 */
#include "display/common/MapPalette.h"

#include "core/Numbers.h"

namespace kestra {
namespace {

struct Slot {
  int index;
  const char* key;
};

constexpr Slot kSlots[] = {
    {MapPalette::kBackground, "map.background"},
    {MapPalette::kGrid, "map.grid"},
    {MapPalette::kFlightPlan, "map.flightplan"},
    {MapPalette::kFlightPlanActive, "map.flightplan.active"},
    {MapPalette::kTrack, "map.track"},
    {MapPalette::kAirport, "map.airport"},
    {MapPalette::kVor, "map.vor"},
    {MapPalette::kFix, "map.fix"},
    {MapPalette::kNdb, "map.ndb"},
    {MapPalette::kNavaid, "map.navaid"},
    {MapPalette::kNavaidSelected, "map.navaid.selected"},
    {MapPalette::kInfoBackground, "map.info.background"},
    {MapPalette::kInfoText, "map.info.text"},
    {MapPalette::kRunwayHeading, "map.runway.heading"},
    {MapPalette::kRunway, "map.runway"},
    {MapPalette::kClassB, "map.class_b"},
    {MapPalette::kClassC, "map.class_c"},
    {MapPalette::kClassD, "map.class_d"},
    {MapPalette::kClassX, "map.class_x"},
    {MapPalette::kSua, "map.sua"},
    {MapPalette::kWater, "geo.water"},
    {MapPalette::kPopulated, "geo.populated"},
    {MapPalette::kRoad, "geo.road"},
    {MapPalette::kRailroad, "geo.railroad"},
    {MapPalette::kObstacleDanger, "map.obs.danger"},
    {MapPalette::kObstacleCaution, "map.obs.caution"},
    {MapPalette::kTopoWarning, "geo.topo.warning"},
    {MapPalette::kTopoDanger, "geo.topo.danger"},
    {MapPalette::kTopoLabel, "geo.topo.label"},
    {MapPalette::kPoliticalBoundary, "geo.topo.polbnd"},
};

uint8_t RampChannel(uint8_t low, uint8_t high, int i) {
  // The step is a signed double, so a channel may also fall along the ramp: low 200 and high 89
  // give -0.5 per step, and i = 3 gives 198.5, rounded to 199. The last i, 221, ends one step
  // short of high, which kLandMax holds.
  double step = (static_cast<double>(high) - static_cast<double>(low)) / MapPalette::kRampSteps;
  return static_cast<uint8_t>(RoundHalfAway(low + i * step));
}

}  // namespace

MapPalette MapPalette::FromColors(const ColorTable& table) {
  MapPalette palette;
  // Holding the snapshot keeps the entries alive while the lambda refers to them, and makes all
  // lookups read the same scheme.
  std::shared_ptr<const SchemeEntries> colors = table.Snapshot();
  auto color = [&](const char* key) { return ColorTable::ColorIn(*colors, key); };
  for (const Slot& slot : kSlots) palette.entries_[slot.index] = color(slot.key);
  RgbColor land = color("geo.land");
  RgbColor max = color("geo.land.max");
  for (int i = 0; i < kRampSteps; ++i) {
    palette.entries_[kRampFirst + i] = {RampChannel(land.red, max.red, i), RampChannel(land.green, max.green, i),
                                        RampChannel(land.blue, max.blue, i)};
  }
  palette.entries_[kLandMax] = max;
  palette.entries_[kWhite] = {255, 255, 255};
  return palette;
}

std::array<uint32_t, MapPalette::kSize> MapPalette::Quads() const {
  std::array<uint32_t, kSize> quads{};
  for (size_t i = 0; i < kSize; ++i) quads[i] = entries_[i].ToRgb();
  return quads;
}

}  // namespace kestra
