/*
 * Turns one split line of an obstacle list into an ObstacleRecord for the reader's target. The
 * first bad field puts its reason in errorOut and ends the line, so the target receives complete
 * obstacles only.
 */
#include "navdb/obstacles/ObstacleTextReader.h"

#include "navdb/text/Coordinate.h"
#include "navdb/text/TextNumbers.h"

namespace kestra {

void ObstacleTextReader::ProcessFields(std::string& errorOut, std::string_view* fields,
                                       int count) {
  // Exactly five are required, although the name in fields[0] is not looked at.
  if (count != 5) {
    errorOut = "Invalid number of fields.";
    return;
  }
  ObstacleRecord obstacle;
  obstacle.flags = 0;
  // An empty height field is 0; a value that is there must be one an obstacle can have.
  if (!fields[1].empty()) {
    errorOut = ReadValue("Elevation", fields[1], ranges::kElevationFt, obstacle.groundElevationFt);
    if (!errorOut.empty()) return;
  }
  if (!fields[2].empty()) {
    errorOut = ReadValue("Height", fields[2], ranges::kObstacleHeightFt, obstacle.heightFt);
    if (!errorOut.empty()) return;
  }
  double lat = 0.0, lon = 0.0;
  // Unlike the two heights, a coordinate may not be empty: ReadCoordinate reports an empty field
  // as invalid.
  if (errorOut = ReadCoordinate("Latitude", fields[3], ranges::kLatitude, lat); !errorOut.empty()) return;
  if (errorOut = ReadCoordinate("Longitude", fields[4], ranges::kLongitude, lon); !errorOut.empty()) return;
  obstacle.position = GeoPoint(lat, lon);
  Target().AddNavIndexed(obstacle);
}

}  // namespace kestra
