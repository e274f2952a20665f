/*
 * Checks the recorded flight track: which points it accepts, how it is written to text and read
 * back, and how new points are handed out for drawing. The fixture supplies the clock through the
 * variable now and sets the time zone to UTC, so tests move time by changing that variable, and
 * the dates in the text are the same on each machine.
 */
#include "nav/TrackLog.h"

#include <gtest/gtest.h>

#include "support/ScopedEnv.h"

namespace kestra {
namespace {

GeoPoint Deg(double lat, double lon) { return GeoPoint(lat * kRadPerDeg, lon * kRadPerDeg); }

class TrackLogTest : public ::testing::Test {
 protected:
  // The tz member is built before SetUp runs, so TZ is already set when the C library rereads it
  // here.
  void SetUp() override { tzset(); }
  void TearDown() override { tzset(); }
  test::ScopedEnv tz{"TZ", "UTC"};
  std::time_t now = 1704110400;  // 2024-01-01 12:00:00 UTC
  // The clock captures the fixture and reads now at each call, so adding to now moves the track's
  // time.
  TrackLog track{[this] { return now; }};
};

TEST_F(TrackLogTest, AtMostOnePointEveryFiveSecondsAndNoneStandingStill) {
  track.AddPoint(Deg(40, -74), 100, 90, 3000);
  now += 1;
  track.AddPoint(Deg(40.01, -74), 100, 90, 3000);
  now += 4;
  track.AddPoint(Deg(40, -74), 100, 90, 3000);  // same place as the last point
  track.AddPoint(GeoPoint(), 100, 90, 3000);
  // One second was too early, and after five seconds a point at the same place and an invalid one
  // were refused. Refused points do not restart the interval, so the next one is taken at the same
  // second.
  ASSERT_EQ(track.Entries().size(), 1u);
  track.AddPoint(Deg(40.02, -74), 100, 90, 3000);
  auto entries = track.Entries();
  ASSERT_EQ(entries.size(), 2u);
  // Times are kept in seconds since the first point.
  EXPECT_EQ(entries[1]->seconds, 5);
}

TEST_F(TrackLogTest, SegmentsSurviveASaveAndLoad) {
  track.AddPoint(Deg(40, -74), 100, 90, 3000);
  now += 10;
  track.AddPoint(Deg(40.1, -74), 101, 91, 3100);
  // A break separates two segments. In the text it is a row of zeros, after loading an entry
  // without a value.
  track.MarkBreak();
  now += 600;
  track.AddPoint(Deg(41, -73), 95, 270, 2500);
  std::string text = track.ToText();
  EXPECT_EQ(text,
            "20240101,120000,40.000000,-74.000000,100,90,3000\r\n"
            "20240101,120010,40.100000,-74.000000,101,91,3100\r\n"
            "00000000,000000,0.0,0.0,0,0,0\r\n"
            "20240101,121010,41.000000,-73.000000,95,270,2500\r\n");
  TrackLog loaded;
  ASSERT_TRUE(loaded.FromText("; a comment\r\n\r\n" + text + "20240101,130000,1,2,3,4,5"));
  auto entries = loaded.Entries();
  ASSERT_EQ(entries.size(), 5u) << "the unterminated last line is ignored; a break closes the track";
  EXPECT_EQ(loaded.StartTime(), 1704110400);
  // 12:10:10 is 610 seconds after the first point at 12:00:00.
  EXPECT_EQ(entries[3]->seconds, 610);
  EXPECT_FALSE(entries[2].has_value());
  EXPECT_FALSE(entries[4].has_value());
  EXPECT_EQ(entries[3]->trackDeg, 270);
  EXPECT_NEAR(entries[3]->position.lat * kDegPerRad, 41, 1e-9);
}

TEST_F(TrackLogTest, MalformedFilesLeaveNoTrack) {
  // Each text must fail as a whole. In the fifth case the first row is good, yet it must not
  // remain once the second has failed.
  for (const char* bad : {"20240101,1200,40,-74,1,2,3\r\n", "2024011,120000,40,-74,1,2,3\r\n",
                          "20240101,120000,40,-74,1,2\r\n", "garbage\r\n",
                          "20240101,120000,40,-74,1,2,3\r\nxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx,1\r\n",
                          // Points off the earth would draw a line to nowhere.
                          "20240101,120000,91,-74,1,2,3\r\n", "20240101,120000,40,-181,1,2,3\r\n",
                          "20240101,120000,1e308,-74,1,2,3\r\n", "20240101,120000,nan,-74,1,2,3\r\n"}) {
    TrackLog loaded;
    EXPECT_FALSE(loaded.FromText(bad)) << bad;
    EXPECT_TRUE(loaded.Entries().empty());
  }
  TrackLog binary;
  std::string junk(5000, '\xFF');
  junk[100] = '\0';
  // The line end makes the junk a complete line; without it, it would be ignored as unterminated.
  junk += "\r\n";
  EXPECT_FALSE(binary.FromText(junk));
}

TEST_F(TrackLogTest, PointsSinceHandsOutEachEntryOnce) {
  track.AddPoint(Deg(40, -74), 1, 1, 1);
  track.MarkBreak();
  now += 5;
  track.AddPoint(Deg(41, -74), 1, 1, 1);
  auto first = track.PointsSince();
  ASSERT_EQ(first.size(), 3u);
  // An invalid point tells the drawing code to lift the pen.
  EXPECT_FALSE(first[1].IsValid()) << "a break";
  EXPECT_TRUE(track.PointsSince().empty());
  // Rewinds the reading position, so the next call hands out all three entries again.
  track.ResetDrawn();
  EXPECT_EQ(track.PointsSince().size(), 3u);
}

}  // namespace
}  // namespace kestra
