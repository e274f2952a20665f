/*
 * Drives a PageController built on a settings store and on fakes for the document and the host,
 * then checks its page, range, hold counter and messages and what the host was told. Two pieces of
 * state run through the tests: the page remembered when a toggle page opens, and the hold that
 * keeps auto-zoom off for a number of ticks after a manual change. Stored options have to be
 * written before the first Controller() or On(), because these build the controller on demand. The
 * fakes' fields may change at any point between calls.
 */
#include "display/shell/PageController.h"

#include <gtest/gtest.h>

#include <memory>

#include "display/shell/FakeView.h"
#include "display/SettingsFixture.h"
#include "core/StringTable.h"

namespace kestra {
namespace {

class PageControllerTest : public ::testing::Test {
 protected:
  // Built on first use so that a test can fill the settings first; later calls return the same
  // controller with the state it has reached.
  PageController& Controller() {
    if (!controller) controller = std::make_unique<PageController>(settings.store, document, host, messages, hints);
    return *controller;
  }
  // A controller on `page` with the given range, hold cleared.
  PageController& On(int page, int range = 65) {
    // A page change can start the auto-zoom hold, yet the tests go on from here expecting none, so
    // that AutoZoom() acts at once.
    PageController& c = Controller();
    c.SetPage(page);
    c.SetRange(range);
    return c;
  }

  test::SettingsFixture settings;
  test::FakeViewDocument document;
  test::FakePageHost host;
  MessageLabel messages;
  HintLabel hints{[](int id) { return "hint " + std::to_string(id); }};
  // Declared last and so destroyed first, while the store, fakes and labels given to its
  // constructor still exist.
  std::unique_ptr<PageController> controller;
};

TEST_F(PageControllerTest, StoredPageAndRangeOutsideTheirSetsFallBack) {
  struct Case {
    int page, range, expectPage, expectRange;
  };
  // Pages 9 and -1 do not exist and give page 3. Ranges 30 and 0 give 65: 30 lies between the
  // steps 25 and 40, and is replaced by the fallback instead of being rounded to a neighbour.
  for (Case c : {Case{5, 25, 5, 25}, Case{9, 30, 3, 65}, Case{-1, 0, 3, 65}}) {
    test::SettingsFixture s;
    s.store.SetInt("Options", "Page", c.page, true);
    s.store.SetInt("Options", "Range", c.range, true);
    PageController pc(s.store, document, host, messages, hints);
    EXPECT_EQ(pc.DefaultPage(), c.expectPage) << c.page;
    EXPECT_EQ(pc.UserRange(), c.expectRange) << c.range;
    EXPECT_EQ(pc.CurrentRange(), c.expectRange);
    // The constructor takes over the defaults but shows no page; that needs a SetPage.
    EXPECT_EQ(pc.CurrentPage(), kNoPage);
  }
  PageController& pc = Controller();
  EXPECT_EQ(pc.DefaultPage(), 3);
  pc.SetDefaultPageAndRange(1, 100);
  pc.Save(settings.store);
  std::string ini = settings.dir.Read("kestra.ini");
  EXPECT_NE(ini.find("Options:Page=1"), std::string::npos);
  EXPECT_NE(ini.find("Options:Range=100"), std::string::npos);
}

TEST_F(PageControllerTest, TogglePagesReturnToThePageShownBefore) {
  PageController& pc = On(kPageHsi);
  pc.SetPage(kPageFlightPlan);
  EXPECT_EQ(host.openPanel, kPageFlightPlan);
  EXPECT_EQ(hints.Id(), strings::kHintFlightPlanPage);
  pc.SetPage(kPageFlightPlan);
  EXPECT_EQ(pc.CurrentPage(), kPageHsi);
  EXPECT_EQ(host.openPanel, -1) << "the panel goes with its page";

  // Going from one toggle page to another keeps the page remembered first: HSI, flight plan,
  // nearest, and nearest again leads back to HSI. If each change overwrote the memory, the last
  // call would reopen the flight plan.
  pc.SetPage(kPageFlightPlan);
  pc.SetPage(kPageNearest);
  EXPECT_EQ(host.openPanel, kPageNearest);
  pc.SetPage(kPageNearest);
  EXPECT_EQ(pc.CurrentPage(), kPageHsi) << "not back to the first toggle page";

  // A normal page shown in between replaces the remembered one, so leaving the Vanta page leads to
  // the map and no longer to HSI.
  pc.SetPage(kPageMap);
  pc.SetPage(kPageVanta);
  EXPECT_EQ(pc.AutoZoomHold(), PageController::kHoldTicks);
  pc.SetPage(kPageVanta);
  EXPECT_EQ(pc.CurrentPage(), kPageMap);
}

// The first SetPage starts from kNoPage, which is no page to return to, hence the default.
TEST_F(PageControllerTest, TogglePageWithNothingRememberedGoesToTheDefaultPage) {
  PageController& pc = Controller();
  pc.SetPage(kPageNearest);
  pc.SetPage(kPageNearest);
  EXPECT_EQ(pc.CurrentPage(), pc.DefaultPage());
}

TEST_F(PageControllerTest, SelectingTheShownNormalPageDoesNothingAtAll) {
  PageController& pc = On(kPageNorthUp);
  // On() has already caused layouts, so the count is compared with this value and not with zero.
  int layouts = host.layouts;
  pc.SetPage(kPageNorthUp);
  EXPECT_EQ(host.layouts, layouts);
  EXPECT_EQ(pc.Geometry().centreY, 300) << "north-up keeps the aircraft in the middle";
  pc.SetPage(kPageMap);
  EXPECT_EQ(host.layouts, layouts + 1);
  // On a page 600 high the map's centre lies at 0.55 of the height, 330, against 300 for north-up;
  // changing the page must therefore recompute the geometry.
  EXPECT_EQ(pc.Geometry().centreY, 330);
}

TEST(PageGeometryTest, SizesRoundUpToEvenAndTheCentreDependsOnThePage) {
  // Rounding comes before the centre is taken: 801 becomes 802 and its half 401, where halving 801
  // would give 400. The height 599 becomes 600, and 0.55 of that is 330.
  PageGeometry g = PageGeometry::Compute(801, 599, kPageMap);
  EXPECT_EQ(g.width, 802);
  EXPECT_EQ(g.height, 600);
  EXPECT_EQ(g.centreX, 401);
  EXPECT_EQ(g.centreY, 330);
  EXPECT_EQ(g.unit, 40);
  EXPECT_EQ(PageGeometry::Compute(800, 601, kPageEfis).centreY, 481) << "0.8 x 602, truncated";
}

TEST_F(PageControllerTest, ZoomStopsAtTheEndsWithoutSuspendingAutoZoom) {
  // Range 1 is the smallest step and 1000 the largest. A zoom that cannot move changes no range,
  // and must then neither start the hold nor show a message.
  PageController& pc = On(kPageMap, 1);
  pc.ZoomIn();
  EXPECT_EQ(pc.CurrentRange(), 1);
  EXPECT_EQ(pc.AutoZoomHold(), 0);
  EXPECT_FALSE(messages.Visible());

  pc.ZoomOut();
  EXPECT_EQ(pc.CurrentRange(), 4);
  EXPECT_EQ(pc.AutoZoomHold(), PageController::kHoldTicks);
  EXPECT_EQ(messages.Text(), "Auto-zoom/view disabled for 30 secs.");

  // This is the same controller as pc, moved to the other end of the steps; the hold is saved
  // first because only its staying the same matters.
  PageController& at1000 = On(kPageMap, 1000);
  int hold = at1000.AutoZoomHold();
  at1000.ZoomOut();
  EXPECT_EQ(at1000.CurrentRange(), 1000);
  EXPECT_EQ(at1000.AutoZoomHold(), hold);
  at1000.ZoomIn();
  EXPECT_EQ(at1000.CurrentRange(), 500);
  EXPECT_EQ(host.ranges.back(), 500);
}

TEST_F(PageControllerTest, ZoomInEditModeOrWithoutAutoZoomDoesNotSuspend) {
  // The hold exists to keep auto-zoom from undoing a manual zoom, so with auto-zoom off the range
  // still steps from 65 to 40 but no hold begins.
  settings.store.SetInt("Options", "Autozoom", 0, true);
  PageController& pc = On(kPageMap, 65);
  pc.ZoomIn();
  EXPECT_EQ(pc.CurrentRange(), 40);
  EXPECT_EQ(pc.AutoZoomHold(), 0);
  // The options are copied, changed and handed back whole, which leaves the others as they were.
  // With auto-zoom on again, edit mode alone must prevent the hold.
  ViewOptions o = pc.Options();
  o.autoZoom = true;
  pc.SetOptions(o);
  document.editMode = true;
  pc.ZoomIn();
  EXPECT_EQ(pc.AutoZoomHold(), 0);
}

TEST_F(PageControllerTest, NextPageSkipsHiddenPagesAndFollowsTheVantaModule) {
  struct Case {
    bool vanta, throughVanta;
    int mask;
    std::vector<int> cycle;
  };
  // A set bit n in the mask hides page n: 128 hides page 7, and 0b00101010 hides 1, 3 and 5, so
  // the steps from page 0 are 2, 4, 6, 7 and 0 again. Page 8 takes part only with the Vanta module
  // present, and page 4 drops out when GPS comes through that module, whatever the mask says.
  const Case cases[] = {
      {false, false, 128, {1, 2, 3, 4, 5, 6, 0, 1}},
      {true, false, 128, {1, 2, 3, 4, 5, 6, 8, 0}},
      {true, true, 128, {1, 2, 3, 5, 6, 8, 0, 1}},
      {false, false, 0b00101010, {2, 4, 6, 7, 0, 2}},
  };
  for (const Case& c : cases) {
    // The old controller must go, or On() would return it with the mask of the case before.
    controller.reset();
    document.vanta = c.vanta;
    document.gpsThroughVanta = c.throughVanta;
    settings.store.SetInt("Options", "DisplayPages", c.mask, true);
    PageController& pc = On(kPageMap);
    std::vector<int> seen;
    for (size_t i = 0; i < c.cycle.size(); ++i) {
      pc.NextPage();
      seen.push_back(pc.CurrentPage());
    }
    EXPECT_EQ(seen, c.cycle) << "mask " << c.mask << " vanta " << c.vanta;
  }
  // The label is shared by all cases, so this is the text of the very last step, which went to
  // page 2.
  EXPECT_EQ(messages.Text(), "Auto-zoom/view disabled for 30 secs.\nHSI Page")
      << "each step starts the message afresh";
}

TEST_F(PageControllerTest, NextPageWithEveryPageHiddenStays) {
  // 0x1FF sets bits 0 to 8, one for each page number in the cycles above. The search has to give
  // up after one round instead of looking on forever.
  settings.store.SetInt("Options", "DisplayPages", 0x1FF, true);
  PageController& pc = On(kPageHsi);
  pc.NextPage();
  EXPECT_EQ(pc.CurrentPage(), kPageHsi);
}

TEST_F(PageControllerTest, NextPageNeedsAPositionAndNoEditMode) {
  PageController& pc = On(kPageMap);
  // A default GeoPoint is not a valid position. It is set again below so that edit mode is the
  // only thing left to stop the step.
  document.position = GeoPoint{};
  pc.NextPage();
  EXPECT_EQ(pc.CurrentPage(), kPageMap);
  document.position = GeoPoint{0.9, 0.1};
  document.editMode = true;
  pc.NextPage();
  EXPECT_EQ(pc.CurrentPage(), kPageMap);
}

TEST_F(PageControllerTest, CloseOverlayReturnsToDefaultPageAndUserRange) {
  PageController& pc = On(kPageMap, 4);
  pc.SetPage(kPageNearest);
  pc.SuspendAutoZoom();
  // Unlike selecting the toggle page again, this ignores the remembered map page: it goes to the
  // default page, puts range 4 back to the user's 65 and ends the hold just started.
  pc.CloseOverlay();
  EXPECT_EQ(pc.CurrentPage(), pc.DefaultPage());
  EXPECT_EQ(pc.CurrentRange(), pc.UserRange());
  EXPECT_EQ(pc.AutoZoomHold(), 0);
  EXPECT_EQ(host.openPanel, -1);
}

struct SpeedCase {
  double speed;
  int range;
  int page;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// SpeedCase; without it a failing case would be shown as raw bytes.
void PrintTo(const SpeedCase& c, std::ostream* os) { *os << c.speed << " kt"; }

// The fixture already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class AutoZoomSpeedTest : public PageControllerTest, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(AutoZoomSpeedTest, BandsAreStrictLessThan) {
  const SpeedCase& c = GetParam();
  PageController& pc = On(kPageHsi, 40);
  document.groundSpeed = c.speed;
  pc.AutoZoom();
  EXPECT_EQ(pc.CurrentRange(), c.range) << c.speed;
  EXPECT_EQ(pc.CurrentPage(), c.page) << c.speed;
}

// The pairs 19.9 and 20, 49.9 and 50, 99.9 and 100 stand on both sides of a limit, and a speed
// equal to a limit belongs to the faster band: 20 gives 4, 35 gives 8. From 50 up the page changes
// as well.
INSTANTIATE_TEST_SUITE_P(Speeds, AutoZoomSpeedTest,
                         ::testing::Values(SpeedCase{0, 1, kPageMap}, SpeedCase{19.9, 1, kPageMap},
                                           SpeedCase{20, 4, kPageMap}, SpeedCase{35, 8, kPageMap},
                                           SpeedCase{49.9, 8, kPageMap}, SpeedCase{50, 15, kPageEfis},
                                           SpeedCase{99.9, 15, kPageEfis}, SpeedCase{100, 65, kPageEfis}));

TEST_F(PageControllerTest, AutoZoomFitsTheActiveWaypointOrTakesTheUserRange) {
  document.groundSpeed = 120;
  document.track = 90;
  document.activeWaypoint = GeoPoint{0.91, 0.1};
  host.canProject = true;
  // Auto-view goes to the default page, and the waypoint is fitted only on a map page, so the
  // default has to be the map here.
  settings.store.SetInt("Options", "Page", kPageMap, true);
  PageController& pc = On(kPageMap, 1000);  // user range 65 nm; page 800 x 600, centre (400, 330)
  struct Case {
    double dx, dy;
    int range;
  };
  // At 4 nm a point is 65/4 = 16.25 times as far out as at the user range.
  for (Case c : {Case{1, 1, 4}, Case{30, 0, 8}, Case{-30, 0, 8}, Case{0, 19, 4}, Case{0, 21, 8},
                 Case{0, -17, 8}, Case{0, 300, 65}, Case{200, 0, 40}, Case{300, 0, 65}}) {
    host.waypointDx = c.dx;
    host.waypointDy = c.dy;
    pc.AutoZoom();
    EXPECT_EQ(pc.CurrentRange(), c.range) << c.dx << "," << c.dy;
  }
  EXPECT_EQ(pc.CurrentPage(), pc.DefaultPage()) << "auto-view returns to the default page";

  pc.SetPage(kPageHsi);
  pc.AutoZoom();
  EXPECT_EQ(pc.CurrentRange(), 65) << "not a map page: by speed";
}

TEST_F(PageControllerTest, AutoZoomHoldCountsDownThenAnnouncesItself) {
  document.groundSpeed = 10;
  PageController& pc = On(kPageHsi, 40);
  pc.SuspendAutoZoom();
  // These calls use up all but one tick of the hold. The next one announces the end but still
  // leaves the range alone; only the call after it zooms, to 1 at 10 kt.
  for (int i = 0; i < PageController::kHoldTicks - 1; ++i) pc.AutoZoom();
  EXPECT_EQ(pc.CurrentRange(), 40);
  pc.AutoZoom();
  EXPECT_EQ(messages.Text(), "Auto-zoom/view enabled");
  EXPECT_EQ(pc.CurrentRange(), 40);
  pc.AutoZoom();
  EXPECT_EQ(pc.CurrentRange(), 1);
}

TEST_F(PageControllerTest, AutoViewNeverTogglesAwayFromADefaultTogglePage) {
  settings.store.SetInt("Options", "Page", kPageVanta, true);
  document.groundSpeed = 120;
  PageController& pc = On(kPageMap);
  pc.SetPage(kPageVanta);
  // The first kHoldTicks calls only run down the hold and the last three act. Selecting the shown
  // toggle page again would close it, so auto-view must first see that the default page is already
  // up.
  for (int i = 0; i <= PageController::kHoldTicks + 2; ++i) pc.AutoZoom();
  EXPECT_EQ(pc.CurrentPage(), kPageVanta);

  ViewOptions o = pc.Options();
  o.autoView = false;
  pc.SetOptions(o);
  pc.SetPage(kPageHsi);
  document.groundSpeed = 5;
  pc.AutoZoom();
  EXPECT_EQ(pc.CurrentPage(), kPageHsi) << "without auto-view only the range follows";
  EXPECT_EQ(pc.CurrentRange(), 1);
}

TEST_F(PageControllerTest, EditModeShowsNorthUpAtUserRangeAndRestoresOnLeaving) {
  PageController& pc = On(kPageEfis, 8);
  document.editMode = true;
  pc.EnterEditMode();
  EXPECT_EQ(pc.CurrentPage(), kPageNorthUp);
  EXPECT_EQ(pc.CurrentRange(), 65);
  // A zoom made in edit mode is dropped on leaving: page and range come back as they were on
  // entering.
  pc.ZoomOut();
  document.editMode = false;
  pc.LeaveEditMode();
  EXPECT_EQ(pc.CurrentPage(), kPageEfis);
  EXPECT_EQ(pc.CurrentRange(), 8);
}

TEST_F(PageControllerTest, ActionOnASelectionNavigatesAndLeavesThePanel) {
  PageController& pc = On(kPageHsi);
  pc.SetPage(kPageNearest);
  std::string navigated;
  int altitude = 0;
  // The callback reports success by an empty string; other text is passed on as the error, and the
  // panel stays open.
  auto ok = [&](const std::string& key, const std::string&, int alt) {
    navigated = key;
    altitude = alt;
    return std::string();
  };
  EXPECT_EQ(pc.ActOnSelection("", 0, ok), "");
  EXPECT_EQ(navigated, "") << "an empty selection does nothing";
  EXPECT_EQ(pc.CurrentPage(), kPageNearest);

  auto refused = [](const std::string&, const std::string&, int) { return std::string("Not found!"); };
  EXPECT_EQ(pc.ActOnSelection("a.XXXX", 0, refused), "Not found!");
  EXPECT_EQ(pc.CurrentPage(), kPageNearest) << "the page stays on an error";

  EXPECT_EQ(pc.ActOnSelection("a.EDDF", 3500, ok), "");
  EXPECT_EQ(navigated, "a.EDDF");
  EXPECT_EQ(altitude, 3500);
  EXPECT_EQ(pc.CurrentPage(), kPageHsi) << "back to the page before the panel";
}

TEST_F(PageControllerTest, DefaultPageAndRangeFromThePreferences) {
  PageController& pc = On(kPageMap);
  int repaints = host.repaints;
  pc.SetDefaultPageAndRange(-1, -1);
  // A value of -1 leaves page and range alone and costs no repaint; changing both below costs
  // exactly one.
  EXPECT_EQ(host.repaints, repaints);
  pc.SetDefaultPageAndRange(kPageHsi, 250);
  EXPECT_EQ(pc.CurrentPage(), kPageHsi);
  EXPECT_EQ(pc.DefaultPage(), kPageHsi);
  EXPECT_EQ(pc.UserRange(), 250);
  EXPECT_EQ(pc.CurrentRange(), 250);
  EXPECT_EQ(host.repaints, repaints + 1);
  pc.SetDefaultPageAndRange(42, 30);
  EXPECT_EQ(pc.DefaultPage(), kPageHsi) << "values outside the pages and steps are ignored";
  EXPECT_EQ(pc.UserRange(), 250);
}

}  // namespace
}  // namespace kestra
