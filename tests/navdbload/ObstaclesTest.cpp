/*
 * Checks how obstacle lines are read from text and how stored obstacles are found again by area.
 * The reader tests feed lines to a RecordingTarget and compare both the obstacles it received and
 * the error report. The enumeration tests fill a NavDatabase directly and use an obstacle's height
 * as its label, so the list of heights shows which obstacles were visited and in what order.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/Geodesy.h"
#include "navdb/AreaVisitor.h"
#include "navdb/NavDatabase.h"
#include "navdb/obstacles/ObstacleTextReader.h"
#include "navdbload/TextTestSupport.h"

namespace kestra {
namespace {

using test::ReadBytes;
using test::RecordingTarget;

TEST(ObstacleTextReaderTest, ReadsFiveFieldLines) {
  RecordingTarget target;
  EXPECT_EQ(ReadBytes<ObstacleTextReader>(target,
                                          "T1!1200!350!40:30!-73:15\n"
                                          "; comment\n"
                                          "T2\t\t\t12.5\t7\n"
                                          "T3!1!2!3\n"
                                          "T4!1!2!3!4!5\n"),
            "  Line 4: ERROR Invalid number of fields.\r\n"
            "  Line 5: ERROR Invalid number of fields.\r\n");
  ASSERT_EQ(target.obstacles.size(), 2u);
  const ObstacleRecord& tower = target.obstacles[0];
  EXPECT_EQ(tower.flags, 0u);
  EXPECT_NEAR(tower.position.lat, 40.5 * kRadPerDeg, 1e-9);
  // The sign covers the minutes as well: -73:15 is -(73 + 15/60) = -73.25 degrees.
  EXPECT_NEAR(tower.position.lon, -73.25 * kRadPerDeg, 1e-9);
  // Ground elevation plus height: 1200 + 350.
  EXPECT_EQ(tower.TopFt(), 1550);
  // Empty heights are 0.
  const ObstacleRecord& low = target.obstacles[1];
  EXPECT_EQ(low.groundElevationFt, 0);
  EXPECT_EQ(low.heightFt, 0);
  EXPECT_NEAR(low.position.lat, 12.5 * kRadPerDeg, 1e-9);
  EXPECT_NEAR(low.position.lon, 7 * kRadPerDeg, 1e-9);
  EXPECT_TRUE(target.records.empty());
}

// A number that is not one, or an impossible one, is reported and leaves the line out: a top
// of 2147483647 ft once overflowed, and a place off the earth was filed somewhere else.
TEST(ObstacleTextReaderTest, ImpossibleValuesLeaveTheLineOut) {
  struct Case {
    const char* line;
    const char* report;
  };
  // Each line has one bad value. Text that is no number is quoted in the message, while a number
  // out of range gets the limits. 35O ends in the letter O, 40:99 has too many minutes, and an
  // empty coordinate is an error although an empty height is not.
  const Case cases[] = {
      {"T!2147483647!350!40:30!-73:15", "Elevation must be from -1500 to 30000 ft."},
      {"T!100!2147483647!40:30!-73:15", "Height must be from 0 to 5000 ft."},
      {"T!100!-20!40:30!-73:15", "Height must be from 0 to 5000 ft."},
      {"T!low!350!40:30!-73:15", "Invalid Elevation 'low'."},
      {"T!100!35O!40:30!-73:15", "Invalid Height '35O'."},
      {"T!100!350!91!-73:15", "Latitude must be from -90 to 90 degrees."},
      {"T!100!350!40:30!-181", "Longitude must be from -180 to 180 degrees."},
      {"T!100!350!nan!-73:15", "Invalid Latitude 'nan'."},
      {"T!100!350!40:99!-73:15", "Invalid Latitude '40:99'."},
      {"T!100!350!40:30!", "Invalid Longitude ''."},
  };
  for (const Case& c : cases) {
    RecordingTarget target;
    EXPECT_EQ(ReadBytes<ObstacleTextReader>(target, std::string(c.line) + "\n"),
              "  Line 1: ERROR " + std::string(c.report) + "\r\n")
        << c.line;
    EXPECT_TRUE(target.obstacles.empty()) << c.line;
  }
}

class ObstacleCollector : public AreaVisitor {
 public:
  int VisitObstacle(const ObstacleRecord& obstacle, void*) override {
    heights.push_back(obstacle.heightFt);
    // Any result but 0 ends the walk. With stopAfter at 0 it never stops; with 2 the second
    // obstacle returns 7, a value the caller can recognise.
    return stopAfter != 0 && static_cast<int>(heights.size()) == stopAfter ? 7 : 0;
  }
  std::vector<int> heights;
  int stopAfter = 0;
};

ObstacleRecord At(double latDeg, double lonDeg, int height) {
  ObstacleRecord o;
  o.position = GeoPoint(latDeg * kRadPerDeg, lonDeg * kRadPerDeg);
  o.heightFt = height;
  return o;
}

GeoPoint Deg(double lat, double lon) { return GeoPoint(lat * kRadPerDeg, lon * kRadPerDeg); }

TEST(ObstacleEnumerationTest, WalksTheBucketsOfTheAreaInLatitudeOrder) {
  NavDatabase database;
  // Added out of order on purpose: the walk has to sort 40.1 before 40.9 within the bucket from 75
  // W to 74 W. The obstacle at 40.5 comes last because its bucket lies further east, so latitude
  // order holds within a bucket only.
  database.AddNavIndexed(At(40.9, -74.5, 3));
  database.AddNavIndexed(At(40.1, -74.5, 1));
  database.AddNavIndexed(At(40.5, -73.2, 2));   // the next bucket
  database.AddNavIndexed(At(39.0, -74.5, 90));  // south of the area
  database.AddNavIndexed(At(42.0, -74.5, 91));  // north of the area
  database.AddNavIndexed(At(40.5, -72.5, 92));  // east of the area
  ObstacleCollector collector;
  EXPECT_EQ(database.EnumerateObstacles(Deg(41, -75), Deg(40, -73), collector, nullptr), 0);
  EXPECT_EQ(collector.heights, (std::vector<int>{1, 3, 2}));

  ObstacleCollector stopper;
  stopper.stopAfter = 2;
  // The visitor's 7 comes back as the result, and the third obstacle is not visited.
  EXPECT_EQ(database.EnumerateObstacles(Deg(41, -75), Deg(40, -73), stopper, nullptr), 7);
  EXPECT_EQ(stopper.heights.size(), 2u);
}

TEST(ObstacleEnumerationTest, AreaAcrossTheDateLineWalksBothSides) {
  NavDatabase database;
  // A bucket is named by its longitude rounded down to a whole degree, so 179.7 falls in 179 and
  // -179.7 in -180.
  database.AddNavIndexed(At(10.0, 179.7, 1));   // bucket of 179 E
  database.AddNavIndexed(At(10.0, -179.7, 2));  // bucket of 180 W
  database.AddNavIndexed(At(10.0, -178.5, 3));  // bucket of 179 W, outside the walk
  database.AddNavIndexed(At(10.0, 178.5, 4));   // bucket of 178 E, outside the walk
  ObstacleCollector collector;
  // The western edge, 179.5, is greater than the eastern one, -179.5, which marks an area across
  // the date line. The walk goes from bucket 179 on to bucket -180, so 1 comes before 2.
  database.EnumerateObstacles(Deg(11, 179.5), Deg(9, -179.5), collector, nullptr);
  EXPECT_EQ(collector.heights, (std::vector<int>{1, 2}));
}

}  // namespace
}  // namespace kestra
