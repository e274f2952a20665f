#pragma once
#include <cstdint>
#include <string_view>

namespace kestra {

// What a map label names. The order of the placement follows the kind: what a pilot needs
// first is placed first and keeps its place; a later label goes where room is left.
enum class LabelKind : uint8_t {
  kActiveWaypoint,
  kPlanWaypoint,
  kTraffic,
  kRunwayEnd,
  kToweredAirport,
  kVor,
  kNdb,
  kAirport,
  kFix,
  kLegDistance,
  kAirspace,
  kPlace,
  kSpotHeight,
  kCount
};

// Lower first. Kinds of one priority are placed by their identity, so the order never depends
// on the order the labels were collected in.
int PriorityOf(LabelKind kind);

// The kind's name in label lists ("airport", "vor", ...).
std::string_view KindName(LabelKind kind);

// Whether the kind is placed beyond the density limit: the plan and what flies near it.
bool BeyondDensityLimit(LabelKind kind);

}  // namespace kestra
