/*
 * Runs the network side of GPS input against loopback peers: first the line filter and the
 * reconnect pause on their own, then a whole link from socket to fix. In the link tests the
 * fixture writes a port name into the settings and builds a GpsLinkSupervisor on it. A
 * ConnectionStatus call makes the connection attempt, and TickUntil then moves a manual clock
 * while bytes arrive in real time. Sentences or JSON reports from the peer end up in the shared
 * FixState, which is compared with the known contents of the recordings. The last two tests need
 * an installed gpsd and are skipped without it.
 */
#include "gps/NetworkPorts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "core/SettingsStore.h"
#include "gps/FixState.h"
#include "gps/GpsLinkSupervisor.h"
#include "gps/LoopbackPeers.h"
#include "gps/PseudoTerminal.h"
#include "gps/SerialChannel.h"
#include "platform/AtomicFile.h"
#include "support/TempFolder.h"

namespace kestra {
namespace {

// Passes the chunks through one filter in order, so a line or a CR LF pair may be split between
// calls. Each call gets room for two output bytes per input byte because a lone CR or LF grows to
// CR LF: the 6 bytes of "$A\n$B\n" become 8. The second resize cuts the room down to the count the
// filter returned.
std::string Filtered(NetworkLineFilter& filter, const std::vector<std::string>& chunks) {
  std::string out;
  for (const std::string& chunk : chunks) {
    std::string room(2 * chunk.size(), '\0');
    room.resize(filter.Filter(chunk.data(), chunk.size(), room.data()));
    out += room;
  }
  return out;
}

TEST(NetworkLineFilterTest, EveryLineEndBecomesCrLfAndGpsdReportsAreTakenOut) {
  struct Case {
    bool gpsd;
    std::vector<std::string> chunks;
    std::string out;
    long json, other;
  };
  // In the first row with gpsd set, the TPV report is cut in the middle of its key and must still
  // be removed whole. That gives 2 JSON lines (VERSION, TPV) and 2 others (GPGGA, GPRMC).
  const Case cases[] = {
      {false, {"$A\r\n$B\r\n"}, "$A\r\n$B\r\n", 0, 2},
      {false, {"$A\n$B\n"}, "$A\r\n$B\r\n", 0, 2},
      {false, {"$A\r$B\r"}, "$A\r\n$B\r\n", 0, 2},
      {false, {"$A\r", "\n$B\r", "\n"}, "$A\r\n$B\r\n", 0, 2},  // CR LF split between chunks
      {false, {"{\"class\":1}\n"}, "{\"class\":1}\r\n", 0, 1},  // JSON is data except from gpsd
      {true, {"{\"class\":\"VERSION\"}\r\n$GPGGA\r\n{\"cl", "ass\":\"TPV\"}\n$GPRMC\n"}, "$GPGGA\r\n$GPRMC\r\n", 2, 2},
      {true, {"{\"class\":\"DEVICES\"", "}\r\n"}, "", 1, 0},
  };
  for (const Case& c : cases) {
    NetworkLineFilter filter(c.gpsd);
    EXPECT_EQ(Filtered(filter, c.chunks), c.out) << c.chunks[0];
    EXPECT_EQ(filter.JsonLines(), c.json) << c.chunks[0];
    EXPECT_EQ(filter.OtherLines(), c.other) << c.chunks[0];
  }
  // The reports are kept whole across chunks; one longer than any gpsd sends is dropped.
  NetworkLineFilter filter(true);
  // With its braces the last report is kLongestReport + 2 characters long, so just the two before
  // it are kept.
  Filtered(filter, {"{\"class\":\"VERSION\"}\r\n{\"cl", "ass\":\"TPV\"}\n{" + std::string(NetworkLineFilter::kLongestReport, 'x') + "}\n"});
  EXPECT_EQ(filter.TakeReports(), (std::vector<std::string>{"{\"class\":\"VERSION\"}", "{\"class\":\"TPV\"}"}));
  // Taking the reports empties the list, so a report is handed out once.
  EXPECT_TRUE(filter.TakeReports().empty());
}

TEST(ReconnectPauseTest, GrowsFromOneToTenSecondsAndStartsAgainOnceHeard) {
  ReconnectPause pause;
  EXPECT_TRUE(pause.Due(0));
  const int expected[] = {1000, 2000, 4000, 8000, 10000, 10000};
  // Each round fails at `now` and checks the last tick before the pause ends and the tick on which
  // it ends. From 5000 the attempts fall due at 6000, 8000, 12000, 20000, 30000 and 40000; after
  // Heard() a failure at 40000 is due again at 41000.
  Tick now = 5000;
  for (int ms : expected) {
    pause.Failed(now);
    EXPECT_FALSE(pause.Due(now + static_cast<Tick>(ms) - 1)) << ms;
    EXPECT_TRUE(pause.Due(now + static_cast<Tick>(ms))) << ms;
    now += static_cast<Tick>(ms);
  }
  pause.Heard();
  pause.Failed(now);
  EXPECT_TRUE(pause.Due(now + 1000));
}

struct MarkerHost : GpsHost {};

// 45 degrees 27.458 minutes gives 45.45763. The result is unsigned in effect, so callers negate it
// for south.
double Deg(int degrees, double minutes) { return degrees + minutes / 60.0; }

// Every sentence of the recording with "\r\n"; the comment lines left out.
std::string Recording() {
  std::string bytes;
  // EXPECT and not ASSERT, since ASSERT returns without a value and so cannot stand in a function
  // returning a string.
  EXPECT_TRUE(ReadWholeFile(std::string(KESTRA_TEST_DATA) + "/nmea/garmin48.nmea", bytes));
  return bytes;
}

// Its last position: 45 27.458 S, 167 09.165 E, five satellites.
void ExpectRecordedFix(const FixState& fix) {
  FixSnapshot s = fix.Snapshot();
  ASSERT_TRUE(s.gpsPosition.IsValid());
  // FixState holds radians, hence the factor. A tolerance of 1e-9 degrees is about a tenth of a
  // millimetre, so a rounded minute field would show.
  EXPECT_NEAR(s.gpsPosition.lat * kDegPerRad, -Deg(45, 27.458), 1e-9);
  EXPECT_NEAR(s.gpsPosition.lon * kDegPerRad, Deg(167, 9.165), 1e-9);
  EXPECT_EQ(s.fixQuality, 1);
  EXPECT_EQ(s.satellitesUsed, 5);
}

class NetworkPortTest : public ::testing::Test {
 protected:
  // The receive activity belongs to the class and not to one channel, so it would otherwise carry
  // over from the test before.
  void SetUp() override { SerialChannel::ForgetReceiveActivity(); }

  // Replaces the link under test. The setting is stored before the new supervisor is built, and
  // the channel is closed so that nothing of the previous port stays open. The returned reference
  // is good until the next call, which destroys the object.
  GpsLinkSupervisor& Link(const std::string& port, const std::string& localGpsd = "") {
    settings.SetString("Options", "Port", port, true);
    link.reset();  // before the next one registers with the fix state
    gps.Close();
    link = std::make_unique<GpsLinkSupervisor>(gps, module, fix, host, settings, clock);
    link->SetLocalGpsd(localGpsd);
    return *link;
  }
  // Display ticks (100 ms of the test's clock each, a little real time for the I/O thread)
  // until `done` holds or the guard has passed.
  bool TickUntil(const std::function<bool()>& done, int guardMs = 15000) {
    // Two clocks run here. The real one bounds the wait, while the link sees 100 ms pass for about
    // 10 ms of real time, so a 10 s reconnect pause takes about 100 passes or one second. Input is
    // processed and `status` refreshed before `done` is asked, so conditions may read both.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(guardMs);
    while (std::chrono::steady_clock::now() < deadline) {
      clock.Advance(100);
      link->ProcessGpsInput();
      status = link->ConnectionStatus(true);
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }
  // Until the fix and the number of satellites it uses (which comes a moment later from a
  // daemon that reports the sky after the fix).
  bool TickUntilFix() {
    return TickUntil([this] { return fix.FixQuality() != 0 && fix.SatellitesUsed() != 0; });
  }
  bool TickUntilStatus(const std::string& text) {
    return TickUntil([&] { return status == text; });
  }

  // The order of the members matters: the supervisor is declared after the settings, clock, fix
  // state and channels it was given, so it is destroyed before them.
  test::TempFolder dir;
  SettingsStore settings{std::make_unique<ProfileStore>(dir.File("profile.ini"))};
  ManualTickClock clock{1000000};
  MarkerHost host;
  FixState fix{host, clock};
  SerialChannel gps{&settings, clock};
  SerialChannel module{&settings, clock};
  std::unique_ptr<GpsLinkSupervisor> link;
  std::string status;
};

TEST_F(NetworkPortTest, TcpPositionsMatchTheRecordingWritesArriveAndADroppedConnectionComesBack) {
  test::TcpServer server;
  ASSERT_GT(server.Port(), 0);
  const std::string address = "127.0.0.1:" + std::to_string(server.Port());
  Link("tcp://" + address);
  // This call starts the connection and must come before Accept, which blocks without ticking the
  // link. The listening socket queues the connection until it is accepted.
  status = link->ConnectionStatus(true);
  ASSERT_TRUE(server.Accept());
  EXPECT_EQ(status, "tcp://" + address + "\nNo Gps Rcvr Activity");

  ASSERT_TRUE(server.Send(Recording()));
  ASSERT_TRUE(TickUntilFix()) << status;
  ExpectRecordedFix(fix);
  EXPECT_EQ(status, "");

  link->WriteToReceiver("$PSRF103,05,00,00,01*21\r\n");
  // ReceiveUntil also returns when its guard expires, with whatever it has, so the text itself has
  // to be searched.
  EXPECT_NE(server.ReceiveUntil("$PSRF103,05,00,00,01*21\r\n").find("$PSRF103"), std::string::npos);

  // Only the client socket closes; the server goes on listening, which is what the reconnect below
  // depends on.
  server.CloseClient();
  ASSERT_TRUE(TickUntilStatus("tcp://" + address + "\n" + address + " closed the connection")) << status;
  EXPECT_EQ(fix.FixQuality(), 0);
  // Accept(0) merely polls. A blocking Accept would hold up the ticks, and the pause, measured on
  // the manual clock, would not run out.
  ASSERT_TRUE(TickUntil([&] { return server.Accept(0); })) << "the channel connects again after its pause";
  ASSERT_TRUE(server.Send(Recording()));
  ASSERT_TRUE(TickUntilFix()) << status;
  ExpectRecordedFix(fix);
}

TEST_F(NetworkPortTest, APortsEntryMayNameANetworkPortAndADatagramPortInUseSaysSo) {
  test::TcpServer server;
  settings.SetString("Ports", "COM2", "tcp://127.0.0.1:" + std::to_string(server.Port()), true);
  // COM2 is looked up under "Ports" and leads to the TCP address; the serial line settings behind
  // it do not get in the way.
  Link("COM2:,4800,N,8,1");
  link->ConnectionStatus(true);
  ASSERT_TRUE(server.Accept());
  ASSERT_TRUE(server.Send(Recording()));
  ASSERT_TRUE(TickUntilFix()) << status;
  ExpectRecordedFix(fix);

  const int port = test::FreePort(SOCK_DGRAM);
  const std::string address = "127.0.0.1:" + std::to_string(port);
  // This channel keeps the datagram port bound until the test ends, so the link's own attempt on
  // the same port must fail.
  SerialChannel first(&settings, clock);
  ASSERT_EQ(first.Open("udp://" + address), "");
  EXPECT_EQ(Link("udp://" + address).ConnectionStatus(true),
            "udp://" + address + "\nCannot listen on " + address + ": Address already in use");
}

TEST_F(NetworkPortTest, ARefusedConnectionNamesHostAndReasonAndIsTriedAgainAfterAPause) {
  const int port = test::FreePort(SOCK_STREAM);
  const std::string address = "127.0.0.1:" + std::to_string(port);
  Link("tcp://" + address);
  const std::string refused = "tcp://" + address + "\nCannot connect to " + address + ": Connection refused";
  EXPECT_EQ(link->ConnectionStatus(true), refused);
  EXPECT_FALSE(gps.IsOpen());

  // A server comes up: the next attempt waits out the pause of one second.
  test::TcpServer server(port);
  ASSERT_EQ(server.Port(), port);
  // 900 ms after the failure the old message still stands and no connection is waiting; the next
  // 100 ms complete the second.
  clock.Advance(900);
  EXPECT_EQ(link->ConnectionStatus(true), refused);
  EXPECT_FALSE(server.Accept(0));
  clock.Advance(100);
  link->ConnectionStatus(true);
  EXPECT_TRUE(server.Accept());
}

TEST_F(NetworkPortTest, GarbageOverlongLinesAndNoNewlineCostOnlyThemselves) {
  test::TcpServer server;
  const std::string address = "127.0.0.1:" + std::to_string(server.Port());
  Link("tcp://" + address);
  link->ConnectionStatus(true);
  ASSERT_TRUE(server.Accept());

  std::string garbage;
  // The formula gives values from 1 to 251, starting 1, 139, 26, so there is no zero byte. CR and
  // LF are taken out afterwards to make it one unbroken line.
  for (int i = 0; i < 200000; ++i) garbage.push_back(static_cast<char>((i * 7919) % 251 + 1));
  std::erase(garbage, '\r');
  std::erase(garbage, '\n');
  ASSERT_TRUE(server.Send(garbage));  // 200 kB without a line end
  ASSERT_TRUE(TickUntilStatus("tcp://" + address + "\nWaiting for NMEA Data")) << status;
  // The leading CR LF ends the garbage line. The overlong sentence then has its own line end, so
  // the recording starts on a fresh line.
  ASSERT_TRUE(server.Send("\r\n$GPGGA," + std::string(3000, '9') + "\r\n"));
  ASSERT_TRUE(server.Send(Recording()));
  ASSERT_TRUE(TickUntilFix()) << status;
  ExpectRecordedFix(fix);
}

TEST_F(NetworkPortTest, UdpDatagramsOfSeveralSentencesAnyLineEndNoReply) {
  const int port = test::FreePort(SOCK_DGRAM);
  const std::string name = "udp://127.0.0.1:" + std::to_string(port);
  Link(name);
  EXPECT_EQ(link->ConnectionStatus(true), name + "\nNo Gps Rcvr Activity");
  ASSERT_TRUE(gps.IsOpen());
  EXPECT_TRUE(gps.Write("$PSRF103\r\n", 10)) << "writes to a datagram port are dropped";

  // Three sentences to a datagram, with LF line ends and none after the last.
  std::string recording = Recording();
  std::vector<std::string> lines;
  // Splits at CR or LF alike. Between the two bytes of a CR LF pair `end` equals `at`, and that
  // empty piece is skipped.
  for (size_t at = 0; at < recording.size();) {
    size_t end = recording.find_first_of("\r\n", at);
    if (end == std::string::npos) end = recording.size();
    if (end > at) lines.push_back(recording.substr(at, end - at));
    at = end + 1;
  }
  test::UdpSender sender;
  for (size_t i = 0; i < lines.size(); i += 3) {
    std::string datagram;
    // The line end goes in front of each sentence but the first, so the end of the datagram has to
    // finish the last one. Seven lines would go out as 3, 3 and 1.
    for (size_t j = i; j < std::min(i + 3, lines.size()); ++j) datagram += (j > i ? "\n" : "") + lines[j];
    ASSERT_TRUE(sender.SendTo(port, datagram));
  }
  ASSERT_TRUE(TickUntilFix()) << status;
  ExpectRecordedFix(fix);
}

TEST_F(NetworkPortTest, AGpsdWithoutReceiverSaysSoAndGetsTheWatchRequest) {
  test::TcpServer fakeGpsd;
  const std::string address = "127.0.0.1:" + std::to_string(fakeGpsd.Port());
  Link("gpsd://" + address);
  link->ConnectionStatus(true);
  ASSERT_TRUE(fakeGpsd.Accept());
  EXPECT_NE(fakeGpsd.ReceiveUntil("\n").find("?WATCH={\"enable\":true,\"json\":true}\n"), std::string::npos);
  // An empty device list is what leads to the "no receiver" status; the version report alone says
  // nothing about devices.
  ASSERT_TRUE(fakeGpsd.Send("{\"class\":\"VERSION\",\"release\":\"3.22\"}\r\n"
                            "{\"class\":\"DEVICES\",\"devices\":[]}\r\n"));
  ASSERT_TRUE(TickUntilStatus("gpsd://" + address + "\ngpsd has no receiver")) << status;
}

// What gpsd reports as JSON reaches the fix as from a receiver of its own (here a daemon that
// only speaks JSON, as gpsd does for a receiver of a binary protocol); NMEA lines a daemon
// sends still count.
TEST_F(NetworkPortTest, GpsdJsonReportsGiveTheFixAndTheSky) {
  test::TcpServer fakeGpsd;
  const std::string address = "127.0.0.1:" + std::to_string(fakeGpsd.Port());
  Link("gpsd://" + address);
  link->ConnectionStatus(true);
  ASSERT_TRUE(fakeGpsd.Accept());
  std::string reports;
  ASSERT_TRUE(ReadWholeFile(std::string(KESTRA_TEST_DATA) + "/nmea/gpsd/neo-m8n.json", reports));
  ASSERT_TRUE(fakeGpsd.Send(reports));
  fix.RequestSky();
  ASSERT_TRUE(TickUntil([this] {
    fix.RequestSky();
    // Fix and sky come in separate reports, so both must hold in the same pass.
    return fix.FixQuality() != 0 && fix.RequestSky().size() == 23;
  })) << status;
  EXPECT_NEAR(fix.GpsPosition().lat * kDegPerRad, 44.0690, 1e-3);
}

TEST_F(NetworkPortTest, TheScanTriesALocalGpsdFirstAndDoesNotStoreIt) {
  test::TcpServer fakeGpsd;
  const std::string local = "gpsd://127.0.0.1:" + std::to_string(fakeGpsd.Port());
  // Points the nine COM names at a path that does not exist, so a serial device on the test
  // machine cannot answer the scan.
  for (int n = 1; n <= 9; ++n) settings.SetString("Ports", "COM" + std::to_string(n), "/nonexistent/com", true);
  Link("", local);
  link->ConnectionStatus(true);
  EXPECT_TRUE(link->OnLocalGpsd());
  EXPECT_EQ(link->PortDescription(true), local);
  // The scan connects twice, once to probe and once for the channel. The second Accept closes the
  // probe's socket and makes the channel the client that Send reaches.
  ASSERT_TRUE(fakeGpsd.Accept()) << "the look whether it answers";
  ASSERT_TRUE(fakeGpsd.Accept()) << "the channel";
  ASSERT_TRUE(fakeGpsd.Send(Recording()));
  ASSERT_TRUE(TickUntilFix()) << status;
  ExpectRecordedFix(fix);
  EXPECT_EQ(settings.GetString("Options", "Port", ""), "") << "a gpsd found by the scan is not stored";

  // Without an answer on that port the scan starts at the serial ports.
  fakeGpsd.CloseClient();
  GpsLinkSupervisor& other = Link("", "gpsd://127.0.0.1:" + std::to_string(test::FreePort(SOCK_STREAM)));
  EXPECT_EQ(other.ConnectionStatus(true), "COM1 9600\nInvalid Port");
  EXPECT_FALSE(other.OnLocalGpsd());
}

// The real daemon reading a multi-constellation receiver: its fix and every satellite of GPS
// and GLONASS, from its JSON reports.
TEST_F(NetworkPortTest, TheRealGpsdGivesTheFixAndEverySatelliteOfAGnssReceiver) {
  const std::string program = test::FindGpsd();
  if (program.empty()) GTEST_SKIP() << "gpsd is not installed (scripts/install-deps installs it)";
  // Declared before the daemon and the player, so it is destroyed last: the player's thread, which
  // writes to it, is joined first.
  test::PseudoTerminal receiver;
  ASSERT_TRUE(receiver.Ok());
  const int port = test::FreePort(SOCK_STREAM);
  test::GpsdDaemon daemon(program, port, receiver.SlavePath());
  ASSERT_TRUE(daemon.WaitUntilListening());
  std::string recording;
  ASSERT_TRUE(ReadWholeFile(std::string(KESTRA_TEST_DATA) + "/nmea/neo-m8n.nmea", recording));
  test::RepeatingPlayer player(recording, [&receiver](std::string_view line) {
    receiver.Send(line);
    receiver.DiscardInput();
  });
  Link("gpsd://127.0.0.1:" + std::to_string(port));
  // Keeps the largest sky seen, because a single look may find fewer satellites than the full 23.
  size_t most = 0;
  ASSERT_TRUE(TickUntil([&] {
    most = std::max(most, fix.RequestSky().size());
    return fix.FixQuality() != 0 && most == 23;
  })) << status << ", " << most << " satellites";
  const SkyView sky = fix.RequestSky();
  EXPECT_GT(std::count_if(sky.begin(), sky.end(), [](const Satellite& s) { return s.id.constellation == Constellation::kGlonass; }), 0);
  EXPECT_NEAR(fix.GpsPosition().lat * kDegPerRad, 44.0690, 1e-3);
  EXPECT_NEAR(fix.GpsPosition().lon * kDegPerRad, -121.3142, 1e-3);
}

TEST_F(NetworkPortTest, TheRealGpsdPassesTheRecordingOnAndComesBackAfterARestart) {
  const std::string program = test::FindGpsd();
  if (program.empty()) GTEST_SKIP() << "gpsd is not installed (scripts/install-deps installs it)";
  test::PseudoTerminal receiver;
  ASSERT_TRUE(receiver.Ok());
  const int port = test::FreePort(SOCK_STREAM);
  // Held by pointer so the daemon can be stopped and started again in mid-test while the terminal
  // and the player carry on.
  auto daemon = std::make_unique<test::GpsdDaemon>(program, port, receiver.SlavePath());
  ASSERT_TRUE(daemon->WaitUntilListening());

  // The receiver plays the recording again and again; gpsd's probes are thrown away.
  test::RepeatingPlayer player(Recording(), [&receiver](std::string_view line) {
    receiver.Send(line);
    receiver.DiscardInput();
  });
  const std::string address = "127.0.0.1:" + std::to_string(port);
  Link("gpsd://" + address);
  ASSERT_TRUE(TickUntilFix()) << status;
  ExpectRecordedFix(fix);

  daemon.reset();  // stopped
  ASSERT_TRUE(TickUntilStatus("gpsd://" + address + "\n" + address + " closed the connection")) << status;
  // Same port and same terminal as before, so the link finds the new daemon by its own retries,
  // without another Link call.
  daemon = std::make_unique<test::GpsdDaemon>(program, port, receiver.SlavePath());
  ASSERT_TRUE(daemon->WaitUntilListening());
  ASSERT_TRUE(TickUntilFix()) << status;
  ExpectRecordedFix(fix);
}

}  // namespace
}  // namespace kestra
