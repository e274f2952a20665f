/*
 * Checks the boxes of navigation values drawn beside a page: their texts, their places and what
 * they show when data goes missing. The static text functions are tested alone; the other tests
 * pass inputs to Update and read the result from Compose. The object keeps state between calls:
 * the last known values, the blink phase and the altitude prompt's timer. The order and number of
 * calls therefore matter, and each test builds its own object. Time is passed in as a tick, so no
 * test has to wait.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/Units.h"
#include "display/navdata/NavDataFields.h"

namespace kestra {
namespace {

constexpr DistanceUnit kNm = DistanceUnit::kNauticalMiles, kSm = DistanceUnit::kStatuteMiles,
                       kKm = DistanceUnit::kKilometres;

// The expected rectangles below follow from these numbers: 40 is the height of an ordinary box and
// 60 that of the taller position box.
NavBoxMetrics Metrics(int width = 100) { return {width, 40, 14, 60}; }

// A complete set of known values with an active waypoint, which the tests copy and spoil one part
// at a time. Angles are in degrees, but GeoPoint takes radians.
NavDataInputs Navigating() {
  NavDataInputs in;
  in.newFix = in.hasFix = true;
  in.position = GeoPoint(41.0 * kPi / 180, -73.5 * kPi / 180);
  in.activeId = "BDR";
  in.groundSpeedKt = 120;
  in.trackDeg = 91.4;
  in.altitudeFt = 3500;
  in.bearingDeg = 88;
  in.distanceNm = 12.34;
  in.crossTrackNm = -0.5;
  in.eteSeconds = 370;
  in.etaText = "21:19";
  in.altitudeCorrected = true;
  return in;
}

// Returns null when no box has that kind. The pointer refers into the vector passed in, so it must
// not be used after that vector is reassigned.
const NavBox* Find(const std::vector<NavBox>& boxes, NavBox::Kind kind) {
  for (const NavBox& b : boxes)
    if (b.kind == kind) return &b;
  return nullptr;
}

TEST(NavDataTextTest, EteIsHoursMinutesAndSecondsAtEverySize) {
  struct Case {
    int seconds;
    const char* text;
  };
  // The limits on both sides of a day are covered: 86399 s is still 23:59:59, while 86400 s
  // changes to the fixed text. A negative time counts as unknown.
  const Case cases[] = {
      {-1, "..."},         {0, "0:00:00"},       {271, "0:04:31"},  {3599, "0:59:59"},
      {3600, "1:00:00"},   {3661, "1:01:01"},    {86399, "23:59:59"}, {86400, "> 24 h"},
  };
  for (const Case& c : cases) EXPECT_EQ(NavDataFields::EteText(c.seconds), c.text) << c.seconds;
}

TEST(NavDataTextTest, DistanceSpeedAndCrossTrackInEachUnit) {
  struct Case {
    DistanceUnit unit;
    double nm;
    const char* distance;
    const char* speedOf120;
    const char* crossTrackOfHalf;
  };
  // The decimal is dropped once the converted value reaches 100, not the nautical miles: 90 nm is
  // 103.6 statute miles and reads 104, while 99.96 nm stays below the limit and reads 100.0.
  const Case cases[] = {
      {kNm, 12.34, "12.3", "120 kt", "0.5  "},
      {kNm, 99.96, "100.0", "120 kt", "0.5  "},  // the choice is made on the value, not its text
      {kNm, 100.0, "100", "120 kt", "0.5  "},
      {kSm, 12.34, "14.2", "138 mph", "0.6  "},
      {kSm, 90.0, "104", "138 mph", "0.6  "},
      {kKm, 12.34, "22.9", "222 kph", "0.9  "},
      {kKm, 60.0, "111", "222 kph", "0.9  "},
  };
  for (const Case& c : cases) {
    const int unit = static_cast<int>(c.unit);
    // Starts at a value that none of the expectations use, so a call that failed to set the arrow
    // would be noticed.
    int arrow = -2;
    EXPECT_EQ(NavDataFields::DistanceText(c.nm, c.unit), c.distance) << unit << " " << c.nm;
    EXPECT_EQ(NavDataFields::SpeedText(120, c.unit), c.speedOf120) << unit;
    EXPECT_EQ(NavDataFields::CrossTrackText(0.5, arrow, c.unit), c.crossTrackOfHalf) << unit;
    EXPECT_EQ(arrow, 1);
    EXPECT_EQ(NavDataFields::DistanceText(kNoDistance, c.unit), "...");
    EXPECT_EQ(NavDataFields::SpeedText(kNoAngle, c.unit), "...");
    EXPECT_EQ(NavDataFields::CrossTrackText(kNoDistance, arrow, c.unit), "...");
    EXPECT_EQ(arrow, -1);
  }
}

TEST(NavDataTextTest, UnknownAndSpecialValues) {
  int arrow = -2;
  EXPECT_EQ(NavDataFields::CrossTrackText(0.0, arrow, kNm), "");  // on the course: no number, no arrow
  EXPECT_EQ(arrow, -1);
  EXPECT_EQ(NavDataFields::CrossTrackText(-1.25, arrow, kNm), "1.2  ");
  EXPECT_EQ(arrow, 0);  // right of the course: the arrow points left
  EXPECT_EQ(NavDataFields::DirectionText(5.4), "005");
  EXPECT_EQ(NavDataFields::DirectionText(kNoAngle), "...");
  EXPECT_EQ(NavDataFields::AltitudeText(3500, false), "3500");
  EXPECT_EQ(NavDataFields::AltitudeText(3500, true), "1067");
  EXPECT_EQ(NavDataFields::AltitudeText(kNoAltitude, true), "...");
  EXPECT_EQ(NavDataFields::PositionText(GeoPoint()), "...");
  // Only the minutes and hemispheres are searched for, so the way degrees are written is left
  // open. 41.5 degrees gives 30.00' N, and the line break after it separates latitude from
  // longitude.
  const std::string position = NavDataFields::PositionText(GeoPoint(41.5 * kPi / 180, -73.25 * kPi / 180));
  EXPECT_NE(position.find("30.00' N\n"), std::string::npos) << position;
  EXPECT_NE(position.find("15.00' W"), std::string::npos) << position;
}

TEST(NavDataFieldsTest, ColumnsStandBesideThePageAndShareBorders) {
  NavDataFields fields(false, 30);
  fields.Update(Navigating(), false);
  const auto boxes = fields.Compose(Metrics(), 1000, 440, 0);
  ASSERT_EQ(boxes.size(), 9u);
  // Left: POSITION, ALT, GS, TRACK from anchor - 2H - A downward, one pixel shared.
  EXPECT_EQ(boxes[0].rect, (PixelRect{10, 440 - 80 - 60, 110, 440 - 80}));
  EXPECT_EQ(boxes[1].rect, (PixelRect{10, 359, 110, 399}));
  EXPECT_EQ(boxes[3].rect.top, boxes[2].rect.bottom - 1);
  EXPECT_EQ(fields.AltBoxRect(), boxes[1].rect);
  // Right: ETA, ETE, X-TRK, DIST, BRG from anchor - 4H.
  EXPECT_EQ(boxes[4].kind, NavBox::kEta);
  EXPECT_EQ(boxes[4].rect, (PixelRect{890, 280, 990, 320}));
  EXPECT_EQ(boxes[8].kind, NavBox::kBearing);
  // Boxes are 40 high but step by 39 because neighbours share a border, so the fifth one starts at
  // 280 + 4 x 39 = 436.
  EXPECT_EQ(boxes[8].rect.top, 280 + 4 * 39);
  EXPECT_EQ(boxes[1].caption, "ALT - ft");
  EXPECT_EQ(boxes[6].caption, "X-TRK - nm");
  EXPECT_EQ(boxes[6].arrow, 0);
  EXPECT_EQ(boxes[7].caption, "DIST - nm");
  EXPECT_EQ(boxes[8].caption, "BRG");
  EXPECT_EQ(boxes[5].value, "0:06:10");

  // Wider boxes (a larger window) say the same.
  const auto wide = fields.Compose(Metrics(160), 1600, 440, 0);
  for (size_t i = 0; i < boxes.size(); ++i) {
    EXPECT_EQ(wide[i].caption, boxes[i].caption) << i;
    EXPECT_EQ(wide[i].value, boxes[i].value) << i;
  }
}

TEST(NavDataFieldsTest, WithoutActiveWaypointTheRightColumnIsAbsent) {
  NavDataFields fields(false, 30);
  fields.Update(Navigating(), false);
  // An empty identifier takes effect even in an unforced update, unlike the unknown numbers in the
  // next test, which leave the old text standing.
  NavDataInputs idle = Navigating();
  idle.activeId.clear();
  fields.Update(idle, false);
  const auto boxes = fields.Compose(Metrics(), 1000, 440, 0);
  EXPECT_EQ(boxes.size(), 4u);
  EXPECT_FALSE(fields.Navigating());
  EXPECT_EQ(Find(boxes, NavBox::kEta), nullptr);
}

TEST(NavDataFieldsTest, UnknownValuesKeepTheLastUnlessForced) {
  NavDataFields fields(false, 30);
  fields.Update(Navigating(), false);
  NavDataInputs lost = Navigating();
  lost.groundSpeedKt = kNoAngle;
  lost.trackDeg = kNoAngle;
  lost.altitudeFt = kNoAltitude;
  lost.distanceNm = kNoDistance;
  fields.Update(lost, false);
  auto boxes = fields.Compose(Metrics(), 1000, 440, 0);
  EXPECT_EQ(Find(boxes, NavBox::kSpeed)->value, "120 kt");
  EXPECT_EQ(Find(boxes, NavBox::kTrack)->value, "091");
  EXPECT_EQ(Find(boxes, NavBox::kAltitude)->value, "3500");
  EXPECT_EQ(Find(boxes, NavBox::kDistance)->value, "12.3");
  // The same inputs again, now forced: the kept texts give way to the unknown marker.
  fields.Update(lost, true);
  boxes = fields.Compose(Metrics(), 1000, 440, 0);
  EXPECT_EQ(Find(boxes, NavBox::kSpeed)->value, "...");
  EXPECT_EQ(Find(boxes, NavBox::kTrack)->value, "...");
  EXPECT_EQ(Find(boxes, NavBox::kAltitude)->value, "...");
}

TEST(NavDataFieldsTest, ValuesBlinkWithoutNewFix) {
  NavDataFields fields(false, 30);
  NavDataInputs stale = Navigating();
  stale.newFix = false;
  fields.Update(stale, false);
  // The blink advances with each Compose, not with the tick, which is 0 both times. An extra call
  // between these two would swap the expected results.
  const auto first = fields.Compose(Metrics(), 1000, 440, 0);   // paint 1: shown
  const auto second = fields.Compose(Metrics(), 1000, 440, 0);  // paint 2: blank
  EXPECT_EQ(Find(first, NavBox::kSpeed)->value, "120 kt");
  EXPECT_EQ(Find(second, NavBox::kSpeed)->value, "");
  EXPECT_EQ(Find(second, NavBox::kCrossTrack)->arrow, -1);
  EXPECT_EQ(Find(second, NavBox::kSpeed)->caption, "GS");  // the boxes themselves stay
}

TEST(NavDataFieldsTest, AltitudePromptCycle) {
  // Ticks count milliseconds.
  const Tick minute = 60000;
  NavDataFields fields(true, 30);
  NavDataInputs in = Navigating();
  in.altitudeCorrected = false;
  fields.Update(in, false);
  // Never synchronised: asks at once, its caption band blinking.
  auto boxes = fields.Compose(Metrics(), 1000, 440, 1000);
  EXPECT_EQ(Find(boxes, NavBox::kAltitude)->value, "SYNC");
  EXPECT_TRUE(Find(boxes, NavBox::kAltitude)->swapCaption);
  // Same tick as before, yet the caption band has changed back: this blink too goes by paints and
  // not by time.
  boxes = fields.Compose(Metrics(), 1000, 440, 1000);
  EXPECT_FALSE(Find(boxes, NavBox::kAltitude)->swapCaption);

  // Synchronised: the prompt armed at the first look comes back after 30 minutes.
  in.altitudeCorrected = true;
  fields.Update(in, false);
  EXPECT_FALSE(fields.AltPromptShown(1000 + 30 * minute - 1));
  EXPECT_TRUE(fields.AltPromptShown(1000 + 30 * minute));

  // The dialog's answer: ask again in 10 minutes, or (negative) at once keeping the minutes.
  const Tick now = 1000 + 31 * minute;
  fields.SetAltPrompt(true, 10, now);
  EXPECT_FALSE(fields.AltPromptShown(now + 10 * minute - 1));
  EXPECT_TRUE(fields.AltPromptShown(now + 10 * minute));
  EXPECT_EQ(fields.AltPromptMinutes(), 10);
  // The sign only says that the prompt is due now; the 20 is stored without it and is what the
  // dialog can offer next time.
  fields.SetAltPrompt(true, -20, now);
  EXPECT_TRUE(fields.AltPromptShown(now));
  EXPECT_EQ(fields.AltPromptMinutes(), 20);
  fields.SetAltPrompt(true, 0, now);
  EXPECT_TRUE(fields.AltPromptShown(now));
  // Waits past half the 32-bit tick's range (35 800 minutes and more) and past its whole range
  // come due when they should, counted over the display's ticks as the counter wraps.
  for (int minutes : {35800, 71583, 100000}) {
    SCOPED_TRACE(minutes);
    Tick tick = 0xFFFF0000u;  // about to wrap
    fields.SetAltPrompt(true, minutes, tick);
    // Widened before multiplying, because 71583 x 60000 doesn't fit in 32 bits.
    const uint64_t wait = static_cast<uint64_t>(minutes) * minute;
    const uint64_t hour = 60 * minute;
    bool early = false;
    uint64_t waited = 0;
    // Looks at the prompt once an hour, as a running display would keep doing, so that elapsed
    // time can be added up across wraps. For 35800 minutes this makes 596 steps and leaves 40
    // minutes.
    for (; waited + hour < wait; waited += hour) {
      tick += static_cast<Tick>(hour);
      early = early || fields.AltPromptShown(tick);
    }
    // Covers the remainder up to one tick before the prompt is due; the very next tick must show
    // it.
    tick += static_cast<Tick>(wait - waited - 1);
    early = early || fields.AltPromptShown(tick);
    EXPECT_FALSE(early);
    EXPECT_TRUE(fields.AltPromptShown(tick + 1));
  }
  // Switched off: the altitude shows, whatever is due.
  fields.SetAltPrompt(false, 10, now);
  EXPECT_FALSE(fields.AltPromptShown(now + 60 * minute));
  boxes = fields.Compose(Metrics(), 1000, 440, now + 60 * minute);
  EXPECT_EQ(Find(boxes, NavBox::kAltitude)->value, "3500");
}

TEST(NavDataFieldsTest, MetresChangeTheAltitudeCaptionAndValue) {
  NavDataFields fields(false, 30);
  NavDataInputs in = Navigating();
  // The input altitude stays in feet and only its presentation changes: 3500 x 0.3048 is 1066.8,
  // shown as 1067.
  in.altitudeInMetres = true;
  fields.Update(in, false);
  const auto boxes = fields.Compose(Metrics(), 1000, 440, 0);
  EXPECT_EQ(Find(boxes, NavBox::kAltitude)->caption, "ALT - mt");
  EXPECT_EQ(Find(boxes, NavBox::kAltitude)->value, "1067");
}

}  // namespace
}  // namespace kestra
