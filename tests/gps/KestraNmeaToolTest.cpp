/*
 * Runs the kestra-nmea program as a user would and judges it by its exit code, its standard output
 * and the trace files it writes. Recordings and small handwritten files are replayed directly,
 * while the live tests feed the same data through a file port, a UDP port or a real gpsd reading a
 * pseudo terminal. The expected rows are worked out from the sentences, so a change to the CSV
 * columns or their rounding shows up here.
 */
#include <gtest/gtest.h>

#include <string>

#include "gps/KestraNmeaRun.h"
#include "gps/LoopbackPeers.h"
#include "gps/PseudoTerminal.h"
#include "platform/AtomicFile.h"
#include "support/TempFolder.h"

namespace kestra {
namespace {

using test::ToolRun;

// The arguments go to the shell as they stand, so a path with a space in it would need quoting by
// the caller.
ToolRun Tool(const std::string& args) { return test::RunKestraNmea(args); }

std::string Recording(const char* name) { return std::string(KESTRA_TEST_DATA) + "/nmea/" + name; }

// Trailing newlines are cut first, or the last line would be empty: "a\nb\n" gives "b". Without
// any newline npos + 1 is 0, and the whole text is returned.
std::string LastLine(const std::string& text) {
  std::string trimmed = text.substr(0, text.find_last_not_of('\n') + 1);
  return trimmed.substr(trimmed.rfind('\n') + 1);
}

// Minutes become degrees by dividing by 60: 27.458 / 60 = 0.4576333, so the latitude is
// -45.4576333, negative for south. 12.5 m is 41.01 ft, shown as 41.
TEST(KestraNmeaToolTest, ReplayPrintsTheFixOfARecordingAsCsv) {
  ToolRun run = Tool("--replay " + Recording("garmin48.nmea") + " --csv");
  ASSERT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.out.substr(0, run.out.find('\n')),
            "line,lat_deg,lon_deg,ground_speed_kt,track_true_deg,gps_alt_ft,fix_quality,sats_used");
  // 45 27.458 S, 167 09.165 E; track 094.5 true with 24.1 E variation; 12.5 m.
  EXPECT_EQ(LastLine(run.out), "94,-45.4576333,167.1527500,0.00,94.50,41,1,5");
}

TEST(KestraNmeaToolTest, TickEveryLineAndAnyLineEnding) {
  // The lines end in LF, a lone CR and LF again; if the CR did not count, both sentences would run
  // together as one line.
  test::TempFolder dir;
  std::string file = dir.Write("mixed.nmea",
                               "# a comment\n"
                               "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A\r"
                               "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47\n");
  ToolRun run = Tool("--replay " + file + " --csv --tick-every-line");
  ASSERT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.out,
            "line,lat_deg,lon_deg,ground_speed_kt,track_true_deg,gps_alt_ft,fix_quality,sats_used\n"
            "1,,,,,,0,0\n"
            "2,48.1173000,11.5166667,22.40,84.40,,0,0\n"
            "3,48.1173000,11.5166667,22.40,84.40,1789,1,8\n");
}

TEST(KestraNmeaToolTest, TraceTellsWhatBecameOfEveryLine) {
  test::TempFolder dir;
  // The same sentence twice, differing only in its checksum: 6A is right, 00 is not.
  std::string file = dir.Write("two.nmea",
                               "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A\r\n"
                               "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*00\r\n");
  // The folder is made beforehand; with one that does not exist the tool ends with 1, as tested
  // below.
  const std::string folder = dir.MakeFolder("trace");
  // Without the switch file "kestra.txt": asking on the command line is enough.
  ToolRun run = Tool("--replay " + file + " --trace " + folder);
  ASSERT_EQ(run.exitCode, 0);
  const std::string trace = dir.Read("trace/kestra1.txt");
  EXPECT_NE(trace.find("W*6A: ok (delta 0)\r\n"), std::string::npos) << trace;
  EXPECT_NE(trace.find("W*00: checksum failed\r\n"), std::string::npos) << trace;
  // A second run does not overwrite the first trace.
  ASSERT_EQ(Tool("--replay " + file + " --trace " + folder).exitCode, 0);
  // The whole text is compared, so a trace must hold nothing that changes from run to run, such as
  // the time of day.
  EXPECT_EQ(dir.Read("trace/kestra2.txt"), trace);
}

TEST(KestraNmeaToolTest, BadArgumentsAndMissingFiles) {
  struct Case {
    std::string args;
    int exitCode;
  };
  // 2 stands for a command line that is refused, 1 for a file or folder that cannot be opened. A
  // wrong mix of options with x.nmea, which no test here writes, gives 2: the arguments are judged
  // before the file is looked for.
  const Case cases[] = {
      {"--bogus", 2},
      {"--replay", 2},
      {"--port", 2},
      {"--baud 4800", 2},
      {"--port COM1 --baud 300", 2},
      {"--port COM1 --baud fast", 2},
      {"--tick-every-line", 2},
      {"--replay x.nmea --port COM1", 2},
      {"--ticks -1", 2},
      {"--replay x.nmea --ticks 3", 2},
      {"--replay /nonexistent/file.nmea", 1},
      {"--replay x.nmea --trace", 2},
      {"--port /dev/serial/by-id/usb-long-name", 2},
      {"--replay " + Recording("garmin48.nmea") + " --trace /nonexistent/folder", 1},
      {"--help", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(Tool(c.args).exitCode, c.exitCode) << c.args;
}

TEST(KestraNmeaToolTest, AFilePortReplaysTheRecordingLive) {
  // The first fix of the recording goes out at once; six ticks are three seconds.
  ToolRun run = Tool("--port file:" + Recording("garmin48.nmea") + " --csv --ticks 6");
  ASSERT_EQ(run.exitCode, 0);
  // The searched text starts at the comma after the line number and ends after the track, so
  // neither the line number nor the later columns matter.
  EXPECT_NE(run.out.find(",-45.4576333,167.1527500,0.00,94.50,"), std::string::npos) << run.out;
  // The port name itself is accepted, so the missing file gives 1 and not 2.
  EXPECT_EQ(Tool("--port file:/nonexistent/recording.nmea --ticks 2").exitCode, 1);
}

std::string RecordingBytes(const char* name) {
  std::string bytes;
  // EXPECT, because ASSERT cannot be used in a function that returns a value.
  EXPECT_TRUE(ReadWholeFile(Recording(name), bytes));
  return bytes;
}

// The row of the recording's last fix, as in ReplayPrintsTheFixOfARecordingAsCsv.
constexpr const char* kGarmin48Fix = ",-45.4576333,167.1527500,0.00,94.50,";

TEST(KestraNmeaToolTest, ARecordingPlayedThroughGpsdOrToAUdpPortGivesItsFixes) {
  {
    // The player is declared last so that it is destroyed first: its callback uses the sender and
    // the port by reference.
    const int port = test::FreePort(SOCK_DGRAM);
    test::UdpSender sender;
    test::RepeatingPlayer player(RecordingBytes("garmin48.nmea"),
                                 [&](std::string_view line) { sender.SendTo(port, line); });
    ToolRun run = Tool("--port udp://:" + std::to_string(port) + " --csv --ticks 6");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_NE(run.out.find(kGarmin48Fix), std::string::npos) << run.out;
  }
  const std::string gpsd = test::FindGpsd();
  // The UDP half has already run by now, so it is tested on machines without gpsd too.
  if (gpsd.empty()) GTEST_SKIP() << "gpsd is not installed (scripts/install-deps installs it)";
  test::PseudoTerminal receiver;
  ASSERT_TRUE(receiver.Ok());
  const int port = test::FreePort(SOCK_STREAM);
  test::GpsdDaemon daemon(gpsd, port, receiver.SlavePath());
  // The tool is started only once gpsd accepts connections, or it could find nobody at the port.
  ASSERT_TRUE(daemon.WaitUntilListening());
  test::RepeatingPlayer player(RecordingBytes("garmin48.nmea"), [&receiver](std::string_view line) {
    receiver.Send(line);
    // Nothing here reads what gpsd writes to the receiver, so it is thrown away after each line.
    receiver.DiscardInput();
  });
  ToolRun run = Tool("--port gpsd://127.0.0.1:" + std::to_string(port) + " --csv --ticks 6");
  EXPECT_EQ(run.exitCode, 0);
  // gpsd's own reports: its track comes only once it has seen the receiver move.
  EXPECT_NE(run.out.find(",-45.4576333,167.1527500,0.00,"), std::string::npos) << run.out;
}

}  // namespace
}  // namespace kestra
