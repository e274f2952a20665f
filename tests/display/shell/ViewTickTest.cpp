/*
 * Runs single ticks of a ViewTick and checks which steps happen, in what order and under which
 * conditions. The fake document and tick host write their calls to one shared log, so the order
 * holds across both. The page controller, labels and gear warning are real objects whose state is
 * read after the tick. Pausing, edit mode and an open list panel each cut the tick short at a
 * different point.
 */
#include "display/shell/ViewTick.h"

#include <gtest/gtest.h>

#include "display/shell/FakeView.h"
#include "display/SettingsFixture.h"

namespace kestra {
namespace {

using Calls = std::vector<std::string>;

class ViewTickTest : public ::testing::Test {
 protected:
  // The order matters: the settings come before the page controller that is built from them, and
  // the tick comes last because it is given that controller.
  void SetUp() override {
    document.log = &log;
    tickHost.log = &log;
    settings.store.SetInt("Options", "Page", kPageMap, true);
    settings.store.SetInt("Options", "GearWarning", 1, true);
    settings.store.SetInt("Options", "Approach", 70, true);
    pages = std::make_unique<PageController>(settings.store, document, pageHost, messages, hints);
    pages->SetPage(kPageMap);
    tick = std::make_unique<ViewTick>(document, tickHost, *pages, messages, hints, gear);
  }
  Calls RunAndLog() {
    // Cleared first, so the result holds the calls of this one tick.
    log.clear();
    tick->Run();
    return log;
  }

  test::SettingsFixture settings;
  Calls log;
  test::FakeViewDocument document;
  test::FakePageHost pageHost;
  test::FakeTickHost tickHost;
  MessageLabel messages;
  HintLabel hints{[](int id) { return "hint " + std::to_string(id); }};
  GearWarning gear;
  std::unique_ptr<PageController> pages;
  // Declared after pages, so it is destroyed before the controller it was built with.
  std::unique_ptr<ViewTick> tick;
};

TEST_F(ViewTickTest, StepsRunInOrderAndAPausedTickStopsAfterGpsInput) {
  document.track = 90;
  EXPECT_EQ(RunAndLog(), (Calls{"NewFix", "ProcessGpsInput", "UpdateNavigation", "UpdateHsi", "UpdateNavData",
                                "InvalidateAll"}));
  EXPECT_FALSE(tickHost.toHsi) << "the map page does not show the HSI";

  messages.Show("Map Page", false);
  tick->SetPaused(true);
  EXPECT_EQ(RunAndLog(), (Calls{"NewFix", "ProcessGpsInput"}));
  EXPECT_EQ(messages.TicksLeft(), MessageLabel::kShowTicks - 1) << "labels count down even when paused";

  tick->SetPaused(false);
  document.vanta = true;
  pages->SetPage(kPageVanta);
  // The check of the Vanta link comes even before the new fix is fetched.
  EXPECT_EQ(RunAndLog().front(), "CheckVantaAlive");
}

TEST_F(ViewTickTest, PositionFollowsOnlyANewValidFix) {
  document.position = GeoPoint{0.5, 0.2};
  tick->Run();
  EXPECT_FALSE(tick->Position().IsValid());
  document.newFix = true;
  tick->Run();
  EXPECT_EQ(tick->Position(), (GeoPoint{0.5, 0.2}));
  document.position = GeoPoint{};
  tick->Run();
  EXPECT_EQ(tick->Position(), (GeoPoint{0.5, 0.2})) << "an invalid position is not taken";
}

TEST_F(ViewTickTest, AutoZoomAndGearWarningNeedAKnownGroundSpeed) {
  // 40 is a range that neither speed below leads to, so an early auto-zoom would show.
  pages->SetRange(40);
  tick->Run();
  EXPECT_EQ(pages->CurrentRange(), 40);
  // The stored approach speed is 70: 85 lies above it and arms the warning, and falling to 65 then
  // raises it. Without the faster tick first there would be nothing armed.
  document.groundSpeed = 85;
  tick->Run();
  EXPECT_TRUE(gear.Armed());
  document.groundSpeed = 65;
  tick->Run();
  EXPECT_TRUE(gear.Warning());
  EXPECT_EQ(pages->CurrentRange(), 15) << "auto-zoom by speed";
}

TEST_F(ViewTickTest, ListPanelOrEditModeOnlyRepaintWhatChanged) {
  tickHost.listPanel = true;
  // At 10 kt auto-zoom would choose range 1, so the 65 checked below shows that it did not run.
  document.groundSpeed = 10;
  document.newFix = true;
  EXPECT_EQ(RunAndLog(), (Calls{"NewFix", "ProcessGpsInput", "UpdateNavigation", "InvalidatePanel"}));
  EXPECT_TRUE(tick->Position().IsValid()) << "the position still follows";
  EXPECT_EQ(pages->CurrentRange(), 65) << "no auto-zoom behind a panel";

  tickHost.listPanel = false;
  document.editMode = true;
  // Both ticks are logged because the repaint alternates: the first stops after navigation, the
  // second goes on to paint.
  Calls first = RunAndLog();
  Calls second = RunAndLog();
  EXPECT_EQ(first.back(), "UpdateNavigation");
  EXPECT_EQ(second.back(), "InvalidateAll") << "edit mode repaints every second tick";
}

TEST_F(ViewTickTest, AirportDiagramOpensWithin30NmOfTheActiveAirportUnlessDismissed) {
  document.newFix = true;
  document.position = GeoPoint{0.8, 0.1};
  document.activeAirport = "a.EDDF";
  // Dividing nautical miles by kNmPerRad gives radians, the unit of GeoPoint, so the airport is 31
  // nm away here and 29 nm below, one on each side of the limit.
  document.activeWaypoint = GeoPoint{0.8 + 31.0 / kNmPerRad, 0.1};
  tick->Run();
  EXPECT_EQ(tickHost.openedDiagram, "");
  document.activeWaypoint = GeoPoint{0.8 + 29.0 / kNmPerRad, 0.1};
  tick->SetDismissedAirport("a.EDDF");
  tick->Run();
  EXPECT_EQ(tickHost.openedDiagram, "");
  tick->SetDismissedAirport("");
  tick->Run();
  EXPECT_EQ(tickHost.openedDiagram, "a.EDDF");
}

TEST(WarningTextTest, DueAlarmThenGearWarningBlinkOnOddPaints) {
  AlarmSet alarms;
  GearWarning gear;
  // A speed above 70 followed by one below it is what raises the warning.
  gear.Update(90, 70);
  gear.Update(60, 70);
  EXPECT_EQ(alarms.WarningText(0, 1, gear), "Gear Down!");
  EXPECT_EQ(alarms.WarningText(0, 2, gear), "");
  alarms.Slot(2) = Alarm::Parse("1|0|1|Fuel|");
  alarms.StartTimedAlarms(0);
  // The gear warning is still active, but an alarm that is due goes before it.
  EXPECT_EQ(alarms.WarningText(1000, 3, gear), "Fuel");
}

}  // namespace
}  // namespace kestra
