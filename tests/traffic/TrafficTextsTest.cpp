/*
 * Checks the short texts that describe traffic, from altitude tags and clock positions to the
 * alert's line and the rows of the nearest list. Unknown values have constants of their own, and
 * much of the checking is about what these become: an empty text, a level trend or a marker
 * number.
 */
#include "traffic/TrafficTexts.h"

#include <gtest/gtest.h>

namespace kestra {
namespace {

TEST(TrafficTexts, RelativeAltitudeInHundredsOfFeet) {
  // Halves round away from zero, so 50 gives +01 and -150 gives -02. What rounds to zero loses its
  // sign, and two digits are the limit: 25000 ft would be 250 and is held at 99.
  struct Case {
    int feet;
    const char* tag;
  } cases[] = {{480, "+05"}, {-1240, "-12"}, {49, "00"}, {-49, "00"}, {50, "+01"}, {-150, "-02"},
               {9940, "+99"}, {25000, "+99"}, {-30000, "-99"}, {kNoAltitude, ""}};
  for (const Case& c : cases) EXPECT_EQ(RelativeAltitudeTag(c.feet), c.tag) << c.feet;
}

TEST(TrafficTexts, TrendsAndClockAndDistance) {
  EXPECT_EQ(TrendOf(500), VerticalTrend::kClimbing);
  EXPECT_EQ(TrendOf(499), VerticalTrend::kLevel);
  EXPECT_EQ(TrendOf(-500), VerticalTrend::kDescending);
  EXPECT_EQ(TrendOf(kNoClimb), VerticalTrend::kLevel);
  EXPECT_EQ(ClockText(2), "2 o'clock");
  EXPECT_EQ(ClockText(0), "");
  // Short distances keep one decimal and 12.3 drops it. 1.0 nm is 1.852 km, hence 1.9.
  EXPECT_EQ(TrafficDistanceText(0.44, DistanceUnit::kNauticalMiles), "0.4 nm");
  EXPECT_EQ(TrafficDistanceText(12.3, DistanceUnit::kNauticalMiles), "12 nm");
  EXPECT_EQ(TrafficDistanceText(1.0, DistanceUnit::kKilometres), "1.9 km");
  EXPECT_EQ(TrafficDistanceText(kNoDistance, DistanceUnit::kKilometres), "");
}

TEST(TrafficTexts, NamesAndTheAlertsWords) {
  TrafficTarget t;
  t.id = {TrafficId::Space::kIcao, 0xAB4549};
  EXPECT_EQ(TrafficName(t), "AB4549");
  t.callsign = "N825V";
  EXPECT_EQ(TrafficName(t), "N825V");
  TrafficTarget alarm;
  alarm.id = kFlarmAlarmId;
  EXPECT_EQ(TrafficName(alarm), "FLARM");

  TrafficAlert alert{t, 2};
  alert.target.distanceNm = 0.4;
  alert.target.relativeAltitudeFt = 300;
  EXPECT_EQ(TrafficAlertDetail(alert, DistanceUnit::kNauticalMiles), "2 o'clock  0.4 nm  +03");
  alert.clock = 0;  // a FLARM alarm without a bearing
  alert.target.relativeAltitudeFt = kNoAltitude;
  // 0.4 nm is 0.46 statute miles. The empty clock and altitude also leave no separating blanks
  // behind.
  EXPECT_EQ(TrafficAlertDetail(alert, DistanceUnit::kStatuteMiles), "0.5 mi");
}

TEST(TrafficTexts, TheNearestListsRows) {
  TrafficPicture picture;
  TrafficTarget near;
  near.id = {TrafficId::Space::kIcao, 0xAD7E10};
  near.callsign = "N977CW";
  near.distanceNm = 0.4;
  near.bearingTrueDeg = 350;
  near.relativeAltitudeFt = 100;
  near.threat = TrafficThreat::kAlert;
  TrafficTarget ring;
  ring.id = {TrafficId::Space::kFlarm, 0x4B1A2C};
  ring.distanceNm = 1.5;
  TrafficTarget far = near;
  far.callsign.clear();
  far.distanceNm = kNoDistance;
  far.bearingTrueDeg = kNoAngle;
  far.relativeAltitudeFt = kNoAltitude;
  far.threat = TrafficThreat::kOther;
  picture.targets = {near, ring, far};
  // Doesn't wrap at 360, so the rows have to: 350 + 13 = 363 must come out as 3.
  const auto magnetic = [](double trueDeg) { return trueDeg + 13; };  // 13 degrees west
  std::vector<TrafficListRow> rows = TrafficListRows(picture, DistanceUnit::kKilometres, magnetic, 10);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].name, "N977CW");
  // 0.4 x 1.852, kept as an unrounded number in the chosen unit.
  EXPECT_NEAR(rows[0].distance, 0.7408, 1e-9);
  EXPECT_EQ(rows[0].bearingMag, 3);
  EXPECT_EQ(rows[0].altitude, "+01 ALERT");
  EXPECT_EQ(rows[1].name, "4B1A2C");
  // -1 marks a missing bearing, since 0 could be taken for a direction.
  EXPECT_EQ(rows[1].bearingMag, -1);
  EXPECT_EQ(rows[1].altitude, "");
  EXPECT_EQ(rows[2].distance, 0);
  EXPECT_EQ(TrafficListRows(picture, DistanceUnit::kKilometres, magnetic, 2).size(), 2u);
}

}  // namespace
}  // namespace kestra
