/*
 * Checks the decisions behind commands and direction keys, made from plain state structs with no
 * window or real input. Command states are asked for as the view goes from loading to flying to
 * editing. Key tests send a key through the router and compare the action it returns, including
 * which condition wins when several hold. The last test converts a pan in pixels into the angles
 * the map moves by.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "display/common/DisplayPage.h"
#include "display/shell/KeyRouter.h"
#include "display/shell/ViewCommands.h"
#include "nav/CommandIds.h"

namespace kestra {
namespace {

TEST(ViewCommandsTest, EnabledAndCheckedStatesFollowFixEditModeAndPage) {
  using namespace cmd;
  // A default state has neither a view, a fix nor a receiver.
  ViewCommandState loading;
  EXPECT_FALSE(ViewCommandStatus(kZoomIn, loading).enabled);
  EXPECT_FALSE(ViewCommandStatus(kEditMode, loading).enabled);
  EXPECT_TRUE(ViewCommandStatus(kHelp, loading).enabled) << "help is always there";
  EXPECT_FALSE(ViewCommandStatus(kNextPage, loading).enabled);
  loading.receiverConnected = true;
  EXPECT_TRUE(ViewCommandStatus(kNextPage, loading).enabled) << "a connected receiver is enough";

  ViewCommandState flying;
  flying.viewReady = flying.hasFix = true;
  flying.page = kPageNearest;
  flying.airportsShown = true;
  EXPECT_EQ(ViewCommandStatus(kNearestPage, flying), (CommandStatus{true, true}));
  EXPECT_EQ(ViewCommandStatus(kFlightPlanPage, flying), (CommandStatus{true, false}));
  EXPECT_EQ(ViewCommandStatus(kAirportLayer, flying), (CommandStatus{true, true}));
  EXPECT_EQ(ViewCommandStatus(kVorLayer, flying), (CommandStatus{true, false}));
  EXPECT_FALSE(ViewCommandStatus(kVantaPage, flying).enabled) << "no Vanta module";
  EXPECT_FALSE(ViewCommandStatus(kResumeNav, flying).enabled);
  // An open airport diagram is by itself enough to give Resume something to do.
  flying.airportDiagramShown = true;
  EXPECT_TRUE(ViewCommandStatus(kResumeNav, flying).enabled);

  // A copy of the flying state, so edit mode is the one difference: the nearest and flight plan
  // pages, enabled above, are now refused.
  ViewCommandState editing = flying;
  editing.editMode = true;
  for (int id : {kNextPage, kNearestPage, kFlightPlanPage, kSetAlarm, kSimulator}) {
    EXPECT_FALSE(ViewCommandStatus(id, editing).enabled) << id;
  }
  EXPECT_EQ(ViewCommandStatus(kEditMode, editing), (CommandStatus{true, true}));
  EXPECT_TRUE(ViewCommandStatus(kZoomIn, editing).enabled);
}

class KeyRouterTest : public ::testing::Test {
 protected:
  // The alarms and the gear warning belong to the fixture, so what one key changes is still there
  // for the next key in the same test.
  KeyAction Route(DirectionKey key, const KeyContext& c) { return KeyRouter::Route(key, c, alarms, gear, 0); }
  AlarmSet alarms;
  GearWarning gear;
};

TEST_F(KeyRouterTest, AWarningTakesTheKeyThenTheNextKeyActsNormally) {
  gear.Update(100, 75);
  // The first value drops from 100 to 70, past the 75 given with it, and the warning is up when
  // the key arrives.
  gear.Update(70, 75);
  KeyContext c;
  EXPECT_EQ(Route(kKeyRight, c).kind, KeyAction::kAcknowledged);
  EXPECT_FALSE(gear.Warning());
  EXPECT_EQ(Route(kKeyRight, c).kind, KeyAction::kZoomIn);
}

TEST_F(KeyRouterTest, PanelThenEditModeThenWaypointsSimulatorAndZoom) {
  // Panel, edit mode and simulator are all on here, and the panel still gets the key.
  KeyContext panel{true, true, true, 800, 600};
  KeyAction a = Route(kKeyDown, panel);
  EXPECT_EQ(a.kind, KeyAction::kPanelKey);
  EXPECT_EQ(a.panelKey, 101);

  // A pan is 40% of the page with the fraction dropped: 801 gives 320 and 600 gives 240.
  KeyContext edit{false, true, false, 801, 600};
  struct Pan {
    DirectionKey key;
    int x, y;
  };
  for (Pan p : {Pan{kKeyUp, 0, -240}, Pan{kKeyDown, 0, 240}, Pan{kKeyLeft, 320, 0}, Pan{kKeyRight, -320, 0}}) {
    a = Route(p.key, edit);
    EXPECT_EQ(a.kind, KeyAction::kPanMap);
    EXPECT_EQ(a.panX, p.x) << p.key;
    EXPECT_EQ(a.panY, p.y) << p.key;
  }

  KeyContext normal;
  EXPECT_EQ(Route(kKeyUp, normal).kind, KeyAction::kNextWaypoint);
  EXPECT_EQ(Route(kKeyDown, normal).kind, KeyAction::kPreviousWaypoint);
  EXPECT_EQ(Route(kKeyLeft, normal).kind, KeyAction::kZoomOut);
  // The simulator takes left and right away from zooming.
  normal.simulatorOn = true;
  EXPECT_EQ(Route(kKeyLeft, normal).kind, KeyAction::kSimulatorTurnLeft);
  EXPECT_EQ(Route(kKeyRight, normal).kind, KeyAction::kSimulatorTurnRight);
}

TEST(PanOffsetTest, PixelsBecomeRadiansAtTheCurrentRange) {
  double east = 0, north = 0;
  KeyRouter::PanOffsetRadians(400, -200, 65, 800, east, north);
  // Half the page width at 65 nm over 800 px is 32.5 nm; one nm is pi/10800 rad.
  EXPECT_NEAR(east, 32.5 * M_PI / 10800, 1e-12);
  // Both axes use the scale of the width: 200 px * 65 / 800 = 16.25 nm.
  EXPECT_NEAR(north, -16.25 * M_PI / 10800, 1e-12);
  // A width of 0 cannot be divided by. East still holds the earlier result, so the 0 expected
  // below must have been written by this call.
  KeyRouter::PanOffsetRadians(10, 10, 65, 0, east, north);
  EXPECT_EQ(east, 0.0) << "no page yet: no move";
}

}  // namespace
}  // namespace kestra
