/*
 * Checks how DocumentOptions::Read turns the Options section of a SettingsStore into a
 * DocumentOptions value, and what replaces stored numbers that cannot be used. Read has two side
 * effects: it sets switches in the process-wide ProcessState, and it adds entries to the store for
 * options it looked up. The tests therefore look at the returned value, the store and
 * ProcessState.
 */
#include "nav/DocumentOptions.h"

#include <gtest/gtest.h>

#include "core/ProcessState.h"
#include "core/Units.h"
#include "support/TempFolder.h"

namespace kestra {
namespace {

class DocumentOptionsTest : public ::testing::Test {
 protected:
  std::unique_ptr<SettingsStore> Store(const std::string& ini) {
    dir.Write("kestra.ini", ini);
    auto store = std::make_unique<SettingsStore>(std::make_unique<ProfileStore>(dir.File("profile.ini")));
    store->Open("kestra.ini", dir.Path());
    return store;
  }
  test::TempFolder dir;
};

TEST_F(DocumentOptionsTest, DefaultsWhenNothingIsStored) {
  SettingsStore store(std::make_unique<ProfileStore>(dir.File("profile.ini")));
  // Set to 1 beforehand, so the 0 expected below shows that Read itself writes the switch.
  ProcessState::Get().gyroConnected.store(1);
  DocumentOptions o = DocumentOptions::Read(store);
  // The attitude module is off until a pilot switches it on: its port would hold a receiver's.
  EXPECT_EQ(ProcessState::Get().gyroConnected.load(), 0);
  EXPECT_EQ(o.port, "");
  EXPECT_TRUE(o.autozoom);
  EXPECT_EQ(o.viewMask, 11);
  // 4 * 65536 + 4 * 256, with a low byte of 0.
  EXPECT_EQ(o.rotateMask, 263168);
  EXPECT_EQ(o.mapMask, 134088702);
  EXPECT_EQ(o.displayPages, 128);
  EXPECT_EQ(o.minObsHt, 5);
  EXPECT_EQ(o.logStartVal, -1);
  // No latitude reaches 1000, so the value means that no position is stored; text that is not a
  // number gives it too.
  EXPECT_EQ(o.simLat, 1000.0);
  EXPECT_EQ(o.ApproachSpeed(), 75.0);
  // Every option read becomes an entry, so the next save writes a complete file.
  EXPECT_EQ(store.Entries().count("Options:MapMask2"), 1u);
  EXPECT_EQ(store.Entries().count("Options.SimLat"), 1u);
}

TEST_F(DocumentOptionsTest, StoredValuesFlagsAndProcessWideSwitches) {
  auto store = Store(
      "Options.Port=COM2:,4800,N,8,1\r\nOptions:Autozoom=5\r\nOptions:ShowHints2=0\r\n"
      "Options:GsUnit=2\r\nOptions.SimLat=47.25\r\nOptions.SimLon=east\r\nOptions:GyroConn=1\r\n");
  DocumentOptions o = DocumentOptions::Read(*store);
  EXPECT_EQ(o.port, "COM2:,4800,N,8,1");
  EXPECT_TRUE(o.autozoom) << "any non-zero value turns a flag on";
  EXPECT_FALSE(ProcessState::Get().showHints.load());
  EXPECT_EQ(ProcessState::Get().gyroConnected.load(), 1);
  EXPECT_EQ(o.Unit(), DistanceUnit::kKilometres);
  EXPECT_EQ(o.simLat, 47.25);
  EXPECT_EQ(o.simLon, 1000.0);
  // ProcessState outlives this test, so the switches go back for the tests that run after it.
  ProcessState::Get().showHints.store(true);
  ProcessState::Get().gyroConnected.store(0);
}

TEST_F(DocumentOptionsTest, ApproachSpeedFallsBackForUnusableValues) {
  struct Case {
    int stored;
    double speed;
  } cases[] = {{0, 65}, {1000, 65}, {-3, 65}, {1, 1}, {90, 90}, {999, 999}};
  for (const Case& c : cases) {
    DocumentOptions o;
    o.approach = c.stored;
    EXPECT_EQ(o.ApproachSpeed(), c.speed) << c.stored;
  }
}

}  // namespace
}  // namespace kestra
