/*
 * Runs the NMEA tool as a program of its own and checks the CSV rows that it prints for traffic,
 * from recordings and from a live UDP port. A test starts the tool through Nmea, checks the exit
 * code, and has Rows split the output; LastOfEach then keeps one row per address where two runs
 * are compared. The checks address columns by their index in kHeader, so a change in the column
 * order has to reach the header and the indexes together.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "gps/LoopbackPeers.h"
#include "gps/SerialChannel.h"
#include "platform/AtomicFile.h"
#include "support/ToolRun.h"

namespace kestra {
namespace {

const std::string kData = std::string(KESTRA_TEST_DATA) + "/traffic/";
const char* const kHeader = "address,callsign,lat_deg,lon_deg,alt_ft,track_deg,speed_kt,vs_fpm,age_s";

test::ToolRun Nmea(const std::string& args, bool withErrors = false) {
  return test::RunProgram(KESTRA_NMEA_TOOL, args, withErrors);
}

using Row = std::vector<std::string>;

// The rows after the header, split at the commas.
std::vector<Row> Rows(const std::string& out) {
  std::istringstream lines(out);
  std::string line;
  std::getline(lines, line);
  // EXPECT and not ASSERT, because an ASSERT returns without a value and this function returns the
  // rows. An output without any line fails here too, since `line` stays empty.
  EXPECT_EQ(line, kHeader);
  std::vector<Row> rows;
  while (std::getline(lines, line)) {
    Row row;
    std::stringstream fields(line);
    for (std::string field; std::getline(fields, field, ',');) row.push_back(field);
    // getline gives no field after a last comma: "a,b," splits into two. The empty one is added
    // here, so that a row without its last value still has nine columns.
    if (line.back() == ',') row.push_back("");
    EXPECT_EQ(row.size(), 9u) << line;
    rows.push_back(row);
  }
  return rows;
}

// The last row of every address.
std::map<std::string, Row> LastOfEach(const std::vector<Row>& rows) {
  std::map<std::string, Row> last;
  for (const Row& r : rows) last[r[0]] = r;
  return last;
}

TEST(TrafficTool, TheGdl90CaptureAndTheFlarmRecordingPutTheAircraftInTheSamePlaces) {
  test::ToolRun gdl90 = Nmea("--traffic --replay '" + kData + "stratux-three.gdl90'");
  test::ToolRun flarm = Nmea("--traffic --replay '" + kData + "flarm-three.nmea'");
  ASSERT_EQ(gdl90.exitCode, 0);
  ASSERT_EQ(flarm.exitCode, 0);
  std::vector<Row> adsbRows = Rows(gdl90.out), flarmRows = Rows(flarm.out);
  EXPECT_EQ(adsbRows.size(), 90u);  // 30 seconds of three aircraft
  EXPECT_EQ(flarmRows.size(), 90u);
  std::map<std::string, Row> adsb = LastOfEach(adsbRows), fl = LastOfEach(flarmRows);
  ASSERT_EQ(adsb.size(), 3u) << gdl90.out;
  ASSERT_EQ(fl.size(), 3u) << flarm.out;
  EXPECT_EQ(adsb["AB4549"][1], "N825V");
  EXPECT_EQ(fl["AB4549"][1], "");  // FLARM sends no call sign
  for (const auto& [address, a] : adsb) {
    // operator[] makes an empty row for an address that FLARM lacks; the next line stops the test
    // before that row is indexed.
    const Row& f = fl[address];
    ASSERT_FALSE(f.empty()) << address;
    // FLARM's metres from the ownship against ADS-B's own position: a few metres apart.
    EXPECT_NEAR(std::stod(a[2]), std::stod(f[2]), 0.0001) << address;
    // 0.0001 degrees are about 11 m of latitude, and less of longitude away from the equator.
    EXPECT_NEAR(std::stod(a[3]), std::stod(f[3]), 0.0001) << address;
    // One 25 ft step and one metre (3.3 ft) together stay under the 30 ft allowed.
    EXPECT_NEAR(std::stoi(a[4]), std::stoi(f[4]), 30) << address;  // 25 ft steps against whole metres
    EXPECT_EQ(a[5], f[5]) << address;
    EXPECT_NEAR(std::stoi(a[6]), std::stoi(f[6]), 1) << address;
  }
}

TEST(TrafficTool, TheOwnshipNeverShowsAndABrokenFrameCostsOneReport) {
  test::ToolRun run = Nmea("--traffic --replay '" + kData + "stratux-three.gdl90'");
  ASSERT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.out.find("A4B3C2"), std::string::npos);
  int stale = 0;
  for (const Row& r : Rows(run.out)) {
    // Column 8 is the age. A row of the current second has 0.0; the second whose report is broken
    // is filled from the report before it, hence 1.0.
    if (r[8] == "0.0") continue;
    ++stale;
    EXPECT_EQ(r[0], "AB4549");  // its report of second 5 has a broken CRC
    EXPECT_EQ(r[8], "1.0");
  }
  EXPECT_EQ(stale, 1);
}

TEST(TrafficTool, AFlarmTargetWithoutBearingHasNoPlaceButItsAltitude) {
  test::ToolRun run = Nmea("--traffic --replay '" + kData + "flarm-three.nmea'");
  ASSERT_EQ(run.exitCode, 0);
  std::vector<Row> rows = Rows(run.out);
  ASSERT_GE(rows.size(), 3u);
  int withoutPlace = 0;
  for (const Row& r : rows) {
    if (r[0] != "AD7E10" || !r[2].empty()) continue;
    ++withoutPlace;
    // 30 m are 98.4 ft, so 3000 + 98 = 3098.
    EXPECT_EQ(r[4], "3098");  // 30 m above the ownship's 3000 ft
    EXPECT_EQ(r[5], "");
  }
  EXPECT_EQ(withoutPlace, 10);  // its first ten seconds
}

TEST(TrafficTool, AGdl90PortLiveAndOneInUse) {
  const int port = test::FreePort(SOCK_DGRAM);
  std::string capture;
  // Asserted before the thread exists: a failed ASSERT returns from the test, and destroying a
  // thread that was not joined ends the program.
  ASSERT_TRUE(ReadWholeFile(kData + "stratux-three.gdl90", capture));
  std::atomic<bool> stop{false};
  // The box sends its seconds over and over while the tool listens.
  std::thread box([&] {
    test::UdpSender sender;
    // The pieces are cut without regard to frames, and the wrap shifts the cuts: with 3000 bytes
    // the offsets run 0, 1400, 2800, then 1200.
    for (size_t at = 0; !stop; at = (at + 1400) % capture.size()) {
      sender.SendTo(port, capture.substr(at, 1400));
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  });
  test::ToolRun run = Nmea("--traffic --port gdl90://127.0.0.1:" + std::to_string(port) + " --ticks 8");
  stop = true;
  box.join();
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_NE(run.out.find(",N977CW,"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("A4B3C2"), std::string::npos);

  // The channel holds the same UDP port, so the second run of the tool cannot listen on it.
  SerialChannel holder;
  ASSERT_EQ(holder.Open("udp://127.0.0.1:" + std::to_string(port)), "");
  run = Nmea("--traffic --port gdl90://127.0.0.1:" + std::to_string(port) + " --ticks 2", true);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.out.find("kestra-nmea: gdl90://127.0.0.1:" + std::to_string(port) + ": Cannot listen on"),
            std::string::npos)
      << run.out;
}

TEST(TrafficTool, ArgumentsThatDoNotGoTogether) {
  // Exit code 2 tells arguments that were refused from a port or file that could not be opened,
  // which gives 1.
  for (const char* args : {"--traffic --csv", "--traffic --replay x --tick-every-line", "--traffic --trace /tmp"}) {
    test::ToolRun run = Nmea(args, true);
    EXPECT_EQ(run.exitCode, 2) << args;
    EXPECT_NE(run.out.find("--traffic prints its own rows"), std::string::npos) << args;
  }
  test::ToolRun missing = Nmea("--traffic --replay /nonexistent/capture.gdl90", true);
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_NE(missing.out.find("/nonexistent/capture.gdl90"), std::string::npos) << missing.out;
}

}  // namespace
}  // namespace kestra
