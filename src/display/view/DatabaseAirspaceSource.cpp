/*
 * Turns the airspace outlines found in the navigation database into the shapes the map draws. Find
 * hands the map's area to the finder and passes each outline through ShapeOf, which translates its
 * colour key and altitude limits. The caller's cancel flag reaches both the search and the
 * conversion loop.
 */
#include "display/view/DatabaseAirspaceSource.h"

#include <cstring>
#include <utility>

#include "navdb/airspace/AirspaceStyle.h"

namespace kestra {

namespace {

AirspaceShape::Style StyleOf(const AirspaceRecord& record) {
  const char* key = AirspaceStyle::Of(record).colourKey;
  // Compared as text, since == would compare addresses; a key outside these four becomes kOther.
  if (std::strcmp(key, "map.sua") == 0) return AirspaceShape::kSua;
  if (std::strcmp(key, "map.class_b") == 0) return AirspaceShape::kClassB;
  if (std::strcmp(key, "map.class_c") == 0) return AirspaceShape::kClassC;
  if (std::strcmp(key, "map.class_d") == 0) return AirspaceShape::kClassD;
  return AirspaceShape::kOther;
}

// The data side's limit sentinels as the map's.
int LimitOf(int32_t limit) {
  if (limit == AirspaceRecord::kSurface) return AirspaceShape::kSurface;
  if (limit == AirspaceRecord::kUnlimited) return AirspaceShape::kUnlimited;
  // A limit that is neither sentinel passes unchanged: 5000 stays 5000.
  return limit;
}

}  // namespace

AirspaceShape DatabaseAirspaceSource::ShapeOf(AirspaceOutline outline) {
  AirspaceShape shape;
  shape.style = StyleOf(outline.record);
  shape.lowerFt = LimitOf(outline.record.lower);
  shape.upperFt = LimitOf(outline.record.upper);
  shape.info = outline.record.InfoText();
  shape.boxCorner1 = outline.record.boxCorner1;
  shape.boxCorner2 = outline.record.boxCorner2;
  shape.parts = std::move(outline.parts);
  return shape;
}

std::vector<AirspaceShape> DatabaseAirspaceSource::Find(const MapArea& areaDeg, double toleranceRad,
                                                        const std::atomic<bool>& cancel) {
  AreaBox box{areaDeg.west, areaDeg.east, areaDeg.south, areaDeg.north};
  std::vector<AirspaceShape> shapes;
  for (AirspaceOutline& outline : finder_.Find(box, toleranceRad, &cancel)) {
    // After a cancel the shapes converted so far are still returned, so the list may be
    // incomplete.
    if (cancel.load()) break;
    shapes.push_back(ShapeOf(std::move(outline)));
  }
  return shapes;
}

}  // namespace kestra
