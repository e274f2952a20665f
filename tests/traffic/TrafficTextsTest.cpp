#include "traffic/TrafficTexts.h"

#include <gtest/gtest.h>

namespace kestra {
namespace {

TEST(TrafficTexts, RelativeAltitudeInHundredsOfFeet) {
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
  EXPECT_EQ(TrafficAlertDetail(alert, DistanceUnit::kStatuteMiles), "0.5 mi");
}

}  // namespace
}  // namespace kestra
