#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "FlyCommand.h"
#include "TrackCommand.h"
#include "core/DataFolders.h"
#include "core/ProcessState.h"
#include "exchange/GpxFile.h"
#include "exchange/KmlTrackFile.h"
#include "platform/Folders.h"
#include "support/TempFolder.h"
#include "support/ToolRun.h"

namespace kestra {
namespace {

GeoPoint Deg(double lat, double lon) { return GeoPoint(lat * kRadPerDeg, lon * kRadPerDeg); }

size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// Two segments, the second with a point logged without altitude.
TrackRecord TwoSegments() {
  TrackRecord t;
  t.startTime = 1786964400;  // 2026-08-17 11:00:00 UTC
  t.entries = {TrackPoint{0, Deg(41.0, -73.7), 100, 10, 1000}, TrackPoint{5, Deg(41.01, -73.7), 100, 10, 1100},
               TrackPoint{10, Deg(41.02, -73.7), 100, 10, 1200}, std::nullopt,
               TrackPoint{600, Deg(41.2, -73.5), 90, 45, 2000}, TrackPoint{605, Deg(41.21, -73.49), 90, 45, kNoAltitude},
               std::nullopt};
  return t;
}

TEST(TrackExport, GpxHasASegmentPerPartAndEveryPointWithItsTime) {
  std::string error;
  const std::string gpx = GpxFile::WriteTrack(TwoSegments(), "Kestra track", error);
  ASSERT_EQ(error, "");
  EXPECT_EQ(Count(gpx, "<trkseg>"), 2u);
  EXPECT_EQ(Count(gpx, "<trkpt "), 5u);
  EXPECT_EQ(Count(gpx, "<ele>"), 4u) << "the point without altitude gets none";
  EXPECT_NE(gpx.find("<trkpt lat=\"41.000000\" lon=\"-73.700000\">\n        <ele>304.8</ele>\n"
                     "        <time>2026-08-17T11:00:00Z</time>"),
            std::string::npos)
      << gpx;
  EXPECT_NE(gpx.find("<time>2026-08-17T11:10:05Z</time>"), std::string::npos);
}

TEST(TrackExport, KmlDrawsEachPartAsALineAtTheLoggedAltitudes) {
  std::string error;
  TrackRecord track = TwoSegments();
  track.entries.push_back(TrackPoint{900, Deg(41.3, -73.4), 0, 0, 500});  // a third part of one point
  const std::string kml = KmlTrackFile::WriteTrack(track, "Kestra track", error);
  ASSERT_EQ(error, "");
  EXPECT_EQ(Count(kml, "<Placemark>"), 3u);
  EXPECT_EQ(Count(kml, "<LineString>"), 2u);
  EXPECT_EQ(Count(kml, "<Point>"), 1u);
  EXPECT_NE(kml.find("<altitudeMode>absolute</altitudeMode>\n        <coordinates>\n-73.700000,41.000000,304.8\n"
                     "-73.700000,41.010000,335.3\n"),
            std::string::npos)
      << kml;
  EXPECT_NE(kml.find("<altitudeMode>clampToGround</altitudeMode>\n        <coordinates>\n-73.500000,41.200000\n"),
            std::string::npos)
      << "a part with a point of no altitude lies on the ground";
  EXPECT_NE(kml.find("<begin>2026-08-17T11:10:00Z</begin>"), std::string::npos);
}

TEST(TrackExport, RefusesTracksWithoutPointsOrWithImpossibleOnes) {
  std::string error;
  TrackRecord empty;
  empty.entries = {std::nullopt};
  EXPECT_EQ(GpxFile::WriteTrack(empty, "t", error), "");
  EXPECT_EQ(error, "the track has no points");
  EXPECT_EQ(KmlTrackFile::WriteTrack(empty, "t", error), "");
  EXPECT_EQ(error, "the track has no points");
  TrackRecord bad = TwoSegments();
  bad.entries[4]->position = GeoPoint(std::nan(""), 0);
  GpxFile::WriteTrack(bad, "t", error);
  EXPECT_EQ(error, "track point 4 has no valid position");
  KmlTrackFile::WriteTrack(bad, "t", error);
  EXPECT_EQ(error, "track point 4 has no valid position");
}

// kestra-track over a 30-minute simulated flight: GDAL reads as many points from the GPX and
// the KML as the ".trk" log holds.
class TrackToolTest : public ::testing::Test {
 protected:
  void TearDown() override {
    OverrideProgramFolder(std::nullopt);
    OverrideDocumentsFolder(std::nullopt);
    ProcessState::Get().SetDataSearchPath(BuildDataSearchPath());
  }
  int Track(std::vector<std::string> args) {
    out.str("");
    err.str("");
    return tools::RunKestraTrack(args, out, err);
  }
  test::TempFolder dir;
  std::ostringstream out, err;
};

TEST_F(TrackToolTest, ThirtyMinuteFlightOpensInOgrinfoWithEveryPoint) {
  dir.Write("program/Route.NDB", "WPA\t\t\tFIX\t41.000000\t-73.700000\t\t\r\nWPB\t\t\tFIX\t41.400000\t-73.200000\t\t\r\n");
  dir.Write("documents/.keep", "");
  std::ostringstream flyOut, flyErr;
  ASSERT_EQ(tools::RunKestraFly({"--program", dir.File("program"), "--documents", dir.File("documents"),
                                 "--plan-keys", "f.WPA f.WPB", "--sim", "--start", "40.9", "-73.8", "--ticks", "3600",
                                 "--every", "3600", "--track-out", dir.File("flight.trk")},
                                flyOut, flyErr),
            0)
      << flyErr.str();
  const std::string trk = dir.Read("flight.trk");
  const size_t points = Count(trk, "\r\n") - Count(trk, "00000000,000000");
  ASSERT_GT(points, 300u) << "a point every 5 s for 30 minutes";

  ASSERT_EQ(Track({dir.File("flight.trk"), dir.File("flight.gpx"), dir.File("flight.kml")}), 0) << err.str();
  EXPECT_EQ(out.str(), dir.File("flight.gpx") + ": " + std::to_string(points) + " points in 1 segment\n" +
                           dir.File("flight.kml") + ": " + std::to_string(points) + " points in 1 segment\n");

  if (test::RunProgram("/bin/sh", "-c 'command -v ogrinfo'", false).exitCode != 0)
    GTEST_SKIP() << "ogrinfo (Debian's gdal-bin, installed by scripts/install-deps) is missing";
  const test::ToolRun gpx = test::RunProgram("ogrinfo", "-ro -so '" + dir.File("flight.gpx") + "' track_points", true);
  ASSERT_EQ(gpx.exitCode, 0) << gpx.out;
  EXPECT_NE(gpx.out.find("Feature Count: " + std::to_string(points) + "\n"), std::string::npos) << gpx.out;
  const test::ToolRun kml = test::RunProgram("ogrinfo", "-ro -al '" + dir.File("flight.kml") + "'", true);
  ASSERT_EQ(kml.exitCode, 0) << kml.out;
  const size_t line = kml.out.find("LINESTRING Z (");
  ASSERT_NE(line, std::string::npos) << kml.out;
  const std::string coordinates = kml.out.substr(line, kml.out.find(')', line) - line);
  EXPECT_EQ(Count(coordinates, ",") + 1, points);
}

TEST_F(TrackToolTest, UsageAndFileErrors) {
  EXPECT_EQ(Track({}), 2);
  EXPECT_NE(err.str().find("usage: kestra-track"), std::string::npos);
  EXPECT_EQ(Track({"a.trk", "b.txt"}), 2);
  EXPECT_NE(err.str().find("b.txt: the file to write must end in .gpx or .kml"), std::string::npos);
  EXPECT_EQ(Track({"--help"}), 0);
  EXPECT_EQ(Track({dir.File("missing.trk"), dir.File("x.gpx")}), 1);
  EXPECT_NE(err.str().find("Cannot read " + dir.File("missing.trk")), std::string::npos) << err.str();
  dir.Write("bad.trk", "20240101,1200,41.0,-73.0,100,10,1000\r\n");
  EXPECT_EQ(Track({dir.File("bad.trk"), dir.File("x.gpx")}), 1);
  EXPECT_EQ(err.str(), "kestra-track: " + dir.File("bad.trk") + ": Invalid format!\n");
}

}  // namespace
}  // namespace kestra
