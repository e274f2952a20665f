/*
 * Sends a recorded GDL 90 stream over loopback UDP and checks both ways of receiving it: as the
 * position source through GpsLinkSupervisor, and as a separate traffic port through
 * TrafficPortLink. In both, traffic goes into the feed, and TickUntil moves it from there to the
 * table. Timeouts and pauses run on the manual clock, which moves only when a test advances it,
 * while the sockets need real time; the wait loop therefore drives both.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "core/SettingsStore.h"
#include "gps/FixState.h"
#include "gps/GpsHost.h"
#include "gps/GpsLinkSupervisor.h"
#include "gps/LoopbackPeers.h"
#include "gps/SerialChannel.h"
#include "gps/TrafficPortLink.h"
#include "platform/AtomicFile.h"
#include "support/TempFolder.h"
#include "traffic/TrafficFeed.h"
#include "traffic/TrafficTable.h"

namespace kestra {
namespace {

// The capture of make-traffic.py: 30 seconds of a Stratux near Westchester with three aircraft.
std::string Capture() {
  std::string bytes;
  // EXPECT rather than ASSERT, because ASSERT returns without a value and so works only in void
  // functions.
  EXPECT_TRUE(ReadWholeFile(std::string(KESTRA_TEST_DATA) + "/traffic/stratux-three.gdl90", bytes));
  return bytes;
}

// Sends the capture in datagrams of `size` bytes, which cut frames anywhere.
void SendCapture(int port, size_t size) {
  const std::string capture = Capture();
  test::UdpSender sender;
  // substr cuts the last piece to what is left. A failed ASSERT leaves only this function; the
  // calling test goes on.
  for (size_t at = 0; at < capture.size(); at += size) ASSERT_TRUE(sender.SendTo(port, capture.substr(at, size)));
}

class Gdl90PortTest : public ::testing::Test {
 protected:
  // The receive activity is static and shared by all channels, so what an earlier test received
  // would otherwise still count in this one.
  void SetUp() override { SerialChannel::ForgetReceiveActivity(); }

  // The port is stored before the supervisor is built, so the supervisor finds it in the settings
  // from the start. The reference holds until link is replaced.
  GpsLinkSupervisor& Link(const std::string& port) {
    settings.SetString("Options", "Port", port, true);
    link = std::make_unique<GpsLinkSupervisor>(gps, module, fix, host, settings, clock);
    return *link;
  }
  // Ticks (100 ms of the test's clock each, a little real time for the I/O thread) until
  // `done` holds or the guard has passed; the traffic that came goes to the table.
  bool TickUntil(const std::function<bool()>& done, int guardMs = 15000) {
    // The guard runs on real time, since the test's clock advances 100 ms on each pass whatever
    // the real delay.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(guardMs);
    while (std::chrono::steady_clock::now() < deadline) {
      clock.Advance(100);
      // Tests of the separate traffic port never call Link; for them a tick only advances the
      // clock and empties the feed, and `done` has to drive the port itself.
      if (link) {
        link->ProcessGpsInput();
        status = link->ConnectionStatus(true);
      }
      table.ApplyAll(feed.TakeAll(), clock.Now());
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }
  TrafficPicture Picture() {
    OwnshipState own;
    // Target distances are measured from the position last read from the box.
    own.position = fix.GpsPosition();
    return table.Picture(own, {}, clock.Now());
  }

  test::TempFolder dir;
  SettingsStore settings{std::make_unique<ProfileStore>(dir.File("profile.ini"))};
  ManualTickClock clock{1000000};
  GpsHost host;
  TrafficFeed feed;
  TrafficTable table;
  FixState fix{host, clock};
  SerialChannel gps{&settings, clock};
  SerialChannel module{&settings, clock};
  // Declared after the channels, the fix and the clock it works with, and so destroyed before
  // them.
  std::unique_ptr<GpsLinkSupervisor> link;
  std::string status;
};

TEST_F(Gdl90PortTest, TheBoxIsThePositionSourceAndItsTrafficArrivesWithoutTheOwnship) {
  // Without this the supervisor would still read positions, but the table would stay empty, as
  // nothing else here fills the feed.
  gps.SetTrafficFeed(&feed);
  const int port = test::FreePort(SOCK_DGRAM);
  const std::string name = "gdl90://127.0.0.1:" + std::to_string(port);
  EXPECT_EQ(Link(name).ConnectionStatus(true), name + "\nNo Gps Rcvr Activity");
  ASSERT_TRUE(gps.IsOpen());
  SendCapture(port, 1400);
  // Until the capture's last second: 29 s at 110 kt on 045 from Westchester.
  const double lastLatDeg = 41.07745;
  // On 045, 110 kt for 29 s is 0.886 nm, 0.627 nm of it northward, or 0.0104 degrees of latitude.
  // One second adds about 0.00036 degrees, more than the 0.0001 margin, so a position from a
  // second earlier does not end the wait.
  ASSERT_TRUE(TickUntil([&] {
    return fix.FixQuality() != 0 && table.Size() == 3 && fix.GpsPosition().lat * kDegPerRad > lastLatDeg - 1e-4;
  })) << status;
  EXPECT_EQ(status, "");
  EXPECT_NEAR(fix.GpsPosition().lat * kDegPerRad, lastLatDeg, 1e-4);
  EXPECT_NEAR(fix.GpsPosition().lon * kDegPerRad, -73.69376, 1e-4);
  EXPECT_EQ(fix.GpsAltitudeFt(), 3000);
  TrafficPicture picture = Picture();
  ASSERT_EQ(picture.targets.size(), 3u);
  for (const TrafficTarget& t : picture.targets) EXPECT_NE(t.id.address, 0xA4B3C2u) << "the ownship";
  EXPECT_EQ(picture.targets[0].callsign, "N977CW");
  EXPECT_LT(picture.targets[0].distanceNm, 0.5);
}

TEST_F(Gdl90PortTest, APortInUseOrAnotherProtocolSaysSo) {
  const int port = test::FreePort(SOCK_DGRAM);
  const std::string address = "127.0.0.1:" + std::to_string(port);
  SerialChannel first(&settings, clock);
  // Holds the port, so the supervisor's own attempt to bind it must fail.
  ASSERT_EQ(first.Open("udp://" + address), "");
  EXPECT_EQ(Link("gdl90://" + address).ConnectionStatus(true),
            "gdl90://" + address + "\nCannot listen on " + address + ": Address already in use");
  first.Close();
  // Bound once the other program lets go of the port (after the reconnect pause); NMEA sent
  // to it is no GDL 90.
  ASSERT_TRUE(TickUntil([&] { return gps.IsOpen(); })) << status;
  test::UdpSender sender;
  // Sent again on every tick, since UDP does not repeat a lost datagram. The status was read
  // before this send, so the text can appear on the next tick at the earliest.
  ASSERT_TRUE(TickUntil([&] {
    sender.SendTo(port, "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A\r\n");
    return status == "gdl90://" + address + "\nDatagrams arrive, but no GDL 90";
  })) << status;
}

TEST_F(Gdl90PortTest, ATrafficPortOfItsOwnIsBoundOnlyWhileChosen) {
  SerialChannel trafficChannel(&settings, clock);
  TrafficPortLink traffic(trafficChannel, feed, clock);
  const int port = test::FreePort(SOCK_DGRAM);
  const std::string name = "gdl90://127.0.0.1:" + std::to_string(port);
  traffic.Supervise(name);
  ASSERT_TRUE(traffic.IsOpen()) << traffic.Status();
  SendCapture(port, 600);
  ASSERT_TRUE(TickUntil([&] {
    // Supervise has to be called again and again: it is what keeps this port served, and TickUntil
    // knows nothing of it.
    traffic.Supervise(name);
    return table.Size() == 3;
  }));
  EXPECT_FALSE(fix.GpsPosition().IsValid()) << "the box's position is not the receiver's";
  traffic.Supervise("");
  EXPECT_FALSE(traffic.IsOpen());
  SerialChannel other(&settings, clock);
  // Binding the same port again proves that the socket was released, not just marked closed.
  EXPECT_EQ(other.Open("udp://127.0.0.1:" + std::to_string(port)), "") << "the port is free again";
}

TEST_F(Gdl90PortTest, ATrafficPortThatCannotOpenIsTriedAgainAfterAPause) {
  SerialChannel trafficChannel(&settings, clock);
  TrafficPortLink traffic(trafficChannel, feed, clock);
  const int port = test::FreePort(SOCK_DGRAM);
  const std::string address = "127.0.0.1:" + std::to_string(port);
  SerialChannel first(&settings, clock);
  ASSERT_EQ(first.Open("udp://" + address), "");
  traffic.Supervise("gdl90://" + address);
  EXPECT_EQ(traffic.Status(), "Cannot listen on " + address + ": Address already in use");
  first.Close();
  traffic.Supervise("gdl90://" + address);
  // The clock has not moved since the failed attempt, so the free port alone does not bring a new
  // one.
  EXPECT_FALSE(traffic.IsOpen()) << "not before the pause is over";
  // Advancing by exactly the first pause is enough; the next Supervise call tries again and clears
  // the error text.
  clock.Advance(ReconnectPause::kFirstMs);
  traffic.Supervise("gdl90://" + address);
  EXPECT_TRUE(traffic.IsOpen());
  EXPECT_EQ(traffic.Status(), "");
}

}  // namespace
}  // namespace kestra
