/*
 * Resolves a colour table and two font descriptions into the ready-made Qt colours and fonts of a
 * frame, so drawing code needs no palette lookups for them.
 */
#include "display/map/MapStyle.h"

namespace kestra {

QFont MapStyle::ToQFont(const FontDescription& d) {
  QFont f(QString::fromStdString(d.face));
  // A height of zero or less falls back to 14, since Qt accepts only positive pixel sizes.
  f.setPixelSize(d.cellHeightPx > 0 ? d.cellHeightPx : 14);
  // Weight is reduced to bold or not: 700 gives bold, 500 does not.
  f.setBold(d.weight >= 600);
  return f;
}

MapStyle MapStyle::From(const ColorTable& table, const FontDescription& normal, const FontDescription& status) {
  MapStyle s;
  s.scheme = table.Snapshot();
  s.palette = MapPalette::FromColors(table);
  // Reads `s.palette` by reference, so the palette must be filled before the first call.
  auto p = [&](int index) { return ToQColor(s.palette[index]); };
  s.background = p(MapPalette::kBackground);
  // Land is looked up by its scheme key, not through the palette.
  s.land = ToQColor(table.GetSchemeColor("geo.land"));
  s.grid = p(MapPalette::kGrid);
  s.flightPlan = p(MapPalette::kFlightPlan);
  s.flightPlanActive = p(MapPalette::kFlightPlanActive);
  s.track = p(MapPalette::kTrack);
  s.airport = p(MapPalette::kAirport);
  s.vor = p(MapPalette::kVor);
  s.fix = p(MapPalette::kFix);
  s.ndb = p(MapPalette::kNdb);
  s.navaidSelected = p(MapPalette::kNavaidSelected);
  s.runway = p(MapPalette::kRunway);
  s.runwayHeading = p(MapPalette::kRunwayHeading);
  s.classB = p(MapPalette::kClassB);
  s.classC = p(MapPalette::kClassC);
  s.classD = p(MapPalette::kClassD);
  s.classX = p(MapPalette::kClassX);
  s.sua = p(MapPalette::kSua);
  s.road = p(MapPalette::kRoad);
  s.obsDanger = p(MapPalette::kObstacleDanger);
  s.obsCaution = p(MapPalette::kObstacleCaution);
  s.normalFont = ToQFont(normal);
  s.statusFont = ToQFont(status);
  s.labelFont = s.normalFont;
  return s;
}

}  // namespace kestra
