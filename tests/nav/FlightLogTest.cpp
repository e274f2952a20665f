/*
 * Feeds a FlightLog with speeds and positions and compares the text file it writes. A line begins
 * when take-off is declared and is completed at the landing or when the log closes, so the file is
 * read at both stages. The clock and the nearest place come from callbacks that read fixture
 * members, which lets a test move time and airport between updates.
 */
#include "nav/FlightLog.h"

#include <gtest/gtest.h>

#include "core/Units.h"
#include "support/ScopedEnv.h"
#include "support/TempFolder.h"

namespace kestra {
namespace {

const GeoPoint kField(41.067 * kRadPerDeg, -73.708 * kRadPerDeg);

class FlightLogTest : public ::testing::Test {
 protected:
  // The TZ member is built before SetUp runs, so tzset picks up UTC and the times in the log do
  // not depend on the machine.
  void SetUp() override { tzset(); }
  void TearDown() override { tzset(); }
  // The callbacks read place and now through this at each call, so changing those members affects
  // a log that already exists.
  FlightLog Log(int start, int end, DistanceUnit unit = DistanceUnit::kNauticalMiles) {
    return FlightLog(dir.File("kestra-log.txt"), {true, start, end, unit},
                     [this](const GeoPoint&) { return place; }, [this] { return now; });
  }
  test::ScopedEnv tz{"TZ", "UTC"};
  test::TempFolder dir;
  std::time_t now = 1704110400;  // 2024-01-01 12:00 UTC
  std::string place = "KHPN";
};

TEST_F(FlightLogTest, FortyKnotThresholdsAndASixtyFiveMinuteFlight) {
  FlightLog log = Log(40, 40);
  log.Update(false, 44, kField, false);
  EXPECT_FALSE(log.Airborne());
  EXPECT_EQ(dir.Read("kestra-log.txt"), "");
  now += 60;
  log.Update(false, 45, kField, false);
  EXPECT_TRUE(log.Airborne());
  EXPECT_EQ(dir.Read("kestra-log.txt"), "20240101,12:01,KHPN") << "written when take-off is declared";
  // The clock moves from 12:01 to 13:05, yet the log gives 65 minutes, as they count from 12:00;
  // 65 / 60 rounds to 1.1 hours.
  now += 65 * 60 - 60;
  place = "KBDR";
  log.Update(false, 41, kField, false);
  EXPECT_TRUE(log.Airborne());
  log.Update(false, 40, kField, false);
  EXPECT_FALSE(log.Airborne());
  EXPECT_EQ(dir.Read("kestra-log.txt"), "20240101,12:01,KHPN,13:05,KBDR,65,1.1\r\n") << "65 minutes from the first 40 kt";
}

TEST_F(FlightLogTest, DefaultThresholdsLandOnlyWhenClosing) {
  FlightLog log = Log(-1, -1);
  // Take-off needs 5 more than the threshold: 45 for 40 above, and 4 for -1 here. Landing needs
  // the threshold or less, which a speed of 0 never meets at -1.
  log.Update(false, 4, kField, false);
  ASSERT_TRUE(log.Airborne());
  now += 30 * 60;
  log.Update(false, 0, kField, false);
  EXPECT_TRUE(log.Airborne());
  log.Update(false, 0, kField, true);
  EXPECT_FALSE(log.Airborne());
  EXPECT_EQ(dir.Read("kestra-log.txt"), "20240101,12:00,KHPN,12:30,KHPN,30,0.5\r\n");
}

TEST_F(FlightLogTest, IgnoredInTheSimulatorWithoutAFixOrWhenOff) {
  FlightLog log = Log(40, 40);
  log.Update(true, 100, kField, false);
  log.Update(false, kNoAngle, kField, false);
  log.Update(false, 100, GeoPoint(), false);
  EXPECT_FALSE(log.Airborne());
  // Calling an empty std::function throws, so this also shows that a disabled log never asks for
  // the place.
  FlightLog off(dir.File("kestra-log.txt"), {false, 40, 40}, {}, [this] { return now; });
  off.Update(false, 100, kField, false);
  EXPECT_FALSE(off.Airborne());
  EXPECT_EQ(dir.Read("kestra-log.txt"), "");
}

TEST_F(FlightLogTest, AnUnfinishedLineAndAFileThatIsNotAtALineStart) {
  dir.Write("kestra-log.txt", "20231231,09:00,KABC");  // a take-off that was never completed
  FlightLog log = Log(40, 40);
  log.Update(false, 50, kField, false);
  EXPECT_EQ(dir.Read("kestra-log.txt"), "20231231,09:00,KABC\r\n20240101,12:00,KHPN");
}

TEST_F(FlightLogTest, SpeedIsComparedInTheDisplayUnit) {
  FlightLog inKnots = Log(50, 50);
  inKnots.Update(false, 30, kField, false);
  EXPECT_FALSE(inKnots.Airborne());
  // Take-off needs 50 + 5 = 55, which 56 reaches and 30 does not.
  FlightLog inKmh = Log(50, 50, DistanceUnit::kKilometres);  // 30 kt is 56 km/h
  inKmh.Update(false, 30, kField, false);
  EXPECT_TRUE(inKmh.Airborne());
}

}  // namespace
}  // namespace kestra
