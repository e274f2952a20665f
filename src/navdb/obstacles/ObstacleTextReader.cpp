#include "navdb/obstacles/ObstacleTextReader.h"

#include "navdb/text/Coordinate.h"
#include "navdb/text/TextNumbers.h"

namespace kestra {

void ObstacleTextReader::ProcessFields(std::string& errorOut, std::string_view* fields,
                                       int count) {
  if (count != 5) {
    errorOut = "Invalid number of fields.";
    return;
  }
  ObstacleRecord obstacle;
  obstacle.flags = 0;
  obstacle.groundElevationFt = ParseTextIntOrZero(fields[1]);
  obstacle.heightFt = ParseTextIntOrZero(fields[2]);
  obstacle.position = GeoPoint(ParseCoordinate(fields[3]), ParseCoordinate(fields[4]));
  Target().AddNavIndexed(obstacle);
}

}  // namespace kestra
