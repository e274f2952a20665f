// FLARM's sentences through the receiver's line parser.
#include <gtest/gtest.h>

#include <string>

#include "core/NmeaChecksum.h"
#include "gps/FixState.h"
#include "gps/GpsHost.h"
#include "traffic/TrafficFeed.h"

namespace kestra {
namespace {

struct SimHost : GpsHost {
  bool simulator = false;
  bool SimulatorOn() const override { return simulator; }
};

class FlarmInputTest : public ::testing::Test {
 protected:
  // The body runs after all members are built, so the feed and the fix both exist when they are
  // joined, although fix is declared last.
  FlarmInputTest() { fix.SetTrafficFeed(&feed); }
  SimHost host;
  ManualTickClock clock{1000};
  TrafficFeed feed;
  // Declared last and so destroyed first, while the host, clock and feed it was given still exist.
  FixState fix{host, clock};
};

TEST_F(FlarmInputTest, FlarmSentencesBesideTheFixGoToTheFeedAtTheTick) {
  fix.AcceptLine("$GNRMC,145107.00,A,4104.0200,N,07342.4560,W,110.0,45.0,220826,13.0,W*49");
  fix.AcceptLine(NmeaSentence("PFLAU,3,1,2,1,2,-30,2,-32,755"));
  fix.AcceptLine(NmeaSentence("PFLAA,2,500,-400,-32,2,DD8F12,180,,30,-1.4,1"));
  fix.AcceptLine(NmeaSentence("PFLAA,0,-1234,1234,220,2,DD8F13,180,,30,-1.4,1"));
  fix.AcceptLine("$PFLAA,0,-1234,1234,220,2,DD8F14,180,,30,-1.4,1*00");  // bad checksum
  fix.AcceptLine(NmeaSentence("PFLAA,5,-1234,1234,220,2,DD8F15,180,,30,-1.4,1"));  // no such level
  // TakeAll also empties the feed, so the messages counted further down can only have come from
  // ProcessGpsInput.
  EXPECT_TRUE(feed.TakeAll().empty()) << "nothing before the tick";
  fix.ProcessGpsInput();
  std::vector<TrafficMessage> messages = feed.TakeAll();
  ASSERT_EQ(messages.size(), 3u);  // the alarm and both good targets, in the order sent
  // The PFLAU alarm has no ID field and is reported under a fixed id of its own; the two PFLAA
  // targets carry the addresses from their sentences.
  EXPECT_EQ(std::get<TrafficReport>(messages[0]).id, kFlarmAlarmId);
  EXPECT_EQ(std::get<TrafficReport>(messages[1]).id.address, 0xDD8F12u);
  EXPECT_EQ(std::get<TrafficReport>(messages[2]).id.address, 0xDD8F13u);
  // 4104.0200 is 41 degrees and 4.02 minutes: 41 + 4.02 / 60 = 41.067.
  EXPECT_NEAR(fix.GpsPosition().lat * kDegPerRad, 41.067, 1e-6) << "the fix is read as ever";
}

TEST_F(FlarmInputTest, InSimulatorModeTheReceiversTrafficIsNotRead) {
  // Set after fix was built; the test relies on the host being asked later, not at construction.
  host.simulator = true;
  fix.AcceptLine(NmeaSentence("PFLAA,0,-1234,1234,220,2,DD8F12,180,,30,-1.4,1"));
  fix.ProcessGpsInput();
  EXPECT_TRUE(feed.TakeAll().empty());
}

}  // namespace
}  // namespace kestra
