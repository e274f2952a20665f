/*
 * Checks that gpsd's JSON reports, once translated, leave the fix state showing the same fix and
 * satellites as gpsd itself gives. A report goes through Translate, which returns NMEA sentences,
 * or nothing for reports that carry no fix or sky. Accept cuts these into lines for FixState, and
 * ProcessGpsInput then plays the display tick after which the results are read. One test replays a
 * whole recording, the other feeds single handwritten reports.
 */
#include "gps/GpsdReports.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "gps/FixState.h"
#include "platform/AtomicFile.h"

namespace kestra {
namespace {

// What gpsd's gpsdecode reports for the u-blox NEO-M8N recording (GPS and GLONASS).
std::vector<std::string> NeoM8nReports() {
  std::string text;
  EXPECT_TRUE(ReadWholeFile(std::string(KESTRA_TEST_DATA) + "/nmea/gpsd/neo-m8n.json", text));
  std::vector<std::string> lines;
  for (size_t at = 0; at < text.size();) {
    // With no newline left, find gives npos and min turns it into the text's size, so a last line
    // without a newline is still kept. Setting `at` past the end then stops the loop. Empty lines
    // are skipped.
    size_t end = std::min(text.find('\n', at), text.size());
    if (end > at) lines.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  return lines;
}

// A number of a report ("\"lat\":44.069010500").
double Field(const std::string& json, const std::string& name) {
  // Takes the first match only and skips the two quotes and the colon (+ 3); stod stops at the
  // comma or brace behind the number. A missing name gives NAN, which makes any EXPECT_NEAR or
  // EXPECT_EQ on it fail.
  const size_t at = json.find("\"" + name + "\":");
  return at == std::string::npos ? NAN : std::stod(json.substr(at + name.size() + 3));
}

// The sentences of one report into the fix state, as the channel hands them on.
void Accept(FixState& fix, const std::string& sentences) {
  for (size_t at = 0; at < sentences.size();) {
    size_t end = sentences.find("\r\n", at);
    // ASSERT leaves only this function, not the calling test, which goes on with the lines
    // accepted so far.
    ASSERT_NE(end, std::string::npos) << "every sentence ends in CR LF";
    fix.AcceptLine(sentences.substr(at, end - at));
    at = end + 2;
  }
}

class GpsdReportsTest : public ::testing::Test {
 protected:
  // One report, and a display tick.
  void Feed(const std::string& json) {
    // The lines have to be in before the tick, as the checks read the state that ProcessGpsInput
    // leaves.
    Accept(fix, reports.Translate(json));
    clock.Advance(500);
    fix.ProcessGpsInput();
  }

  GpsHost host;
  ManualTickClock clock{50000};
  // Built from host and clock, so it must stay declared after them: members are initialised in the
  // order of declaration.
  FixState fix{host, clock};
  GpsdReports reports;
};

// Every fix gpsd reports is Kestra's fix, at gpsd's position; its sky is every satellite of
// both systems, the used ones marked.
TEST_F(GpsdReportsTest, EveryReportedFixAndEverySatellite) {
  fix.RequestSky();
  int fixes = 0;
  std::string lastSky;
  for (const std::string& json : NeoM8nReports()) {
    fix.RequestSky();
    Feed(json);
    // Noted before the filter below, which drops SKY reports; the satellite counts are compared
    // with the last one.
    if (json.find("\"class\":\"SKY\"") != std::string::npos) lastSky = json;
    // NAN < 2 is false, so a TPV without a mode would be checked, not skipped.
    if (json.find("\"class\":\"TPV\"") == std::string::npos || Field(json, "mode") < 2) continue;
    ++fixes;
    ASSERT_EQ(fix.FixQuality(), 1) << json;
    EXPECT_NEAR(fix.GpsPosition().lat * kDegPerRad, Field(json, "lat"), 1e-9);
    EXPECT_NEAR(fix.GpsPosition().lon * kDegPerRad, Field(json, "lon"), 1e-9);
    // The altitude is held in whole feet, so the expected value is cut to an int as well.
    EXPECT_EQ(fix.GpsAltitudeFt(), static_cast<int>(Field(json, "altMSL") * kFeetPerMetre));
    // gpsd gives metres per second; 3600 / 1852 makes them knots.
    EXPECT_NEAR(fix.GroundSpeedKt(), Field(json, "speed") * 3600.0 / 1852.0, 1e-3);
  }
  // Without a fixed count the loop would pass even if no report had been checked.
  EXPECT_EQ(fixes, 22);
  const SkyView sky = fix.RequestSky();
  EXPECT_EQ(static_cast<double>(sky.size()), Field(lastSky, "nSat"));
  const auto glonass = std::count_if(sky.begin(), sky.end(), [](const Satellite& s) {
    return s.id.constellation == Constellation::kGlonass;
  });
  EXPECT_EQ(glonass, 10);
  const auto used = std::count_if(sky.begin(), sky.end(), [](const Satellite& s) { return s.used; });
  EXPECT_EQ(static_cast<double>(used), Field(lastSky, "uSat"));
  EXPECT_EQ(static_cast<double>(fix.SatellitesUsed()), Field(lastSky, "uSat"));
  EXPECT_TRUE(reports.SawFix());
}

TEST_F(GpsdReportsTest, NoFixSimulatorAndOtherReports) {
  // A printf format: %d takes the status, and any other percent sign added to it would have to be
  // doubled.
  const std::string tpv3 =
      R"({"class":"TPV","device":"/dev/ttyACM0","mode":3,"status":%d,"time":"2026-05-01T12:00:00.500Z",)"
      R"("lat":48.117300000,"lon":-11.516666667,"altMSL":545.4,"speed":11.52,"track":84.4})";
  auto withStatus = [&](int status) {
    char text[512];
    std::snprintf(text, sizeof text, tpv3.c_str(), status);
    return std::string(text);
  };
  struct Case {
    std::string json;
    int quality;
    ReceiverMode mode;
  };
  const Case cases[] = {
      {withStatus(1), 1, ReceiverMode::kTracking},
      {withStatus(2), 2, ReceiverMode::kTracking},
      {withStatus(5), 6, ReceiverMode::kDeadReckoning},
      {withStatus(8), 8, ReceiverMode::kSimulator},
      {R"({"class":"TPV","device":"/dev/ttyACM0","mode":1})", 0, ReceiverMode::kTracking},
      {R"({"class":"TPV","device":"/dev/ttyACM0","mode":1,"status":8})", 0, ReceiverMode::kSimulator},
  };
  // Each case gets its own state, so a fix from the case before cannot pass for this one's.
  for (const Case& c : cases) {
    GpsHost h;
    ManualTickClock ck(50000);
    FixState f(h, ck);
    GpsdReports r;
    // Twice: a receiver that sends no GGA would have its fix from the second RMC.
    for (int second = 0; second < 2; ++second) {
      Accept(f, r.Translate(c.json));
      f.ProcessGpsInput();
      ck.Advance(1000);
    }
    EXPECT_EQ(f.FixQuality(), c.quality) << c.json;
    EXPECT_EQ(f.Mode(), c.mode) << c.json;
    if (c.quality != 0) {
      EXPECT_NEAR(f.GpsPosition().lat * kDegPerRad, 48.1173, 1e-9);
      EXPECT_NEAR(f.GpsPosition().lon * kDegPerRad, -11.516666667, 1e-9);
      // 11.52 m/s * 3600 / 1852 = 22.393 kt.
      EXPECT_NEAR(f.GroundSpeedKt(), 22.393, 1e-3);
      // The track is read as magnetic and turned back to true, which must give the reported 84.4
      // again.
      EXPECT_NEAR(f.TrueFromMagnetic(f.TrackMag()), 84.4, 1e-9);
    }
  }
  // Other reports, broken ones and plain text give no sentence; an empty device list says
  // that gpsd has no receiver.
  GpsdReports r;
  for (const char* json : {R"({"class":"VERSION","release":"3.22","proto_major":3,"proto_minor":14})",
                           R"({"class":"WATCH","enable":true,"json":true})", R"({"class":"TPV","mode":)",
                           R"({"class":"SKY","satellites":[{"PRN":1,"el":)", "not json", ""})
    EXPECT_EQ(r.Translate(json), "") << json;
  EXPECT_FALSE(r.HasNoReceiver());
  // The answer follows the latest device list: the empty one sets it and the next, with a device,
  // clears it. Neither gives a sentence.
  EXPECT_EQ(r.Translate(R"({"class":"DEVICES","devices":[]})"), "");
  EXPECT_TRUE(r.HasNoReceiver());
  EXPECT_EQ(r.Translate(R"({"class":"DEVICES","devices":[{"class":"DEVICE","path":"/dev/ttyACM0"}]})"), "");
  EXPECT_FALSE(r.HasNoReceiver());
}

}  // namespace
}  // namespace kestra
