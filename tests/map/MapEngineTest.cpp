#include <gtest/gtest.h>

#include <QPainter>

#include "display/map/MapEngine.h"
#include "map/MapFakes.h"

namespace kestra {
namespace {

using test::Deg;

class MapEngineTest : public ::testing::Test, protected test::MapSourcesFixture<test::SharedManualClock> {
 protected:
  MapEngineTest() : MapSourcesFixture(5000) {}
  void SetUp() override {
    ASSERT_TRUE(LoadBaseMap());
    engine = std::make_unique<MapEngine>(callbacks, sources);
    engine->SetSize(600, 400);
    engine->SetCentre(300, 300);
    engine->SetCentreYAndRange(300, 25);
  }
  std::shared_ptr<const QImage> Render(GeoPoint at, int rotation = 0) {
    clock.Advance(200);  // past the page cache
    IntPoint point;
    return engine->Render(at, rotation, rotation == 0 ? kNoRotation : rotation, point, rotation != 0, false, false,
                          kNoAltitude);
  }
  MapArea CurrentArea() {
    MapArea area;
    engine->WithCurrentFrame([&](MapFrame* f) { area = f ? f->Projection().AreaDeg() : MapArea{}; });
    return area;
  }
  int CurrentRange() {
    int range = 0;
    engine->WithCurrentFrame([&](MapFrame* f) { range = f ? f->Projection().RangeNm() : 0; });
    return range;
  }

  test::FakeCallbacks callbacks;
  std::unique_ptr<MapEngine> engine;
};

TEST_F(MapEngineTest, FirstRenderRequestsAFrameThatThenShows) {
  EXPECT_EQ(Render(Deg(45, 7)), nullptr);
  engine->WaitIdle();
  EXPECT_EQ(engine->FramesBuilt(), 1);
  EXPECT_GT(callbacks.invalidated.load(), 0);
  std::shared_ptr<const QImage> page = Render(Deg(45, 7));
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->size(), QSize(600, 400));
  engine->WithCurrentFrame([](MapFrame* f) {
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->Complete());
    EXPECT_TRUE(f->HasBaseMap());
  });
}

TEST_F(MapEngineTest, MovingALittleReusesTheFrame) {
  Render(Deg(45, 7));
  engine->WaitIdle();
  MapArea first = CurrentArea();
  GeoPoint moved = DestinationPoint(45 * kRadPerDeg, 7 * kRadPerDeg, 1 / kNmPerRad, kPi / 2);
  Render(moved);
  engine->WaitIdle();
  Render(moved);
  engine->WaitIdle();
  EXPECT_EQ(engine->FramesBuilt(), 1);
  EXPECT_EQ(CurrentArea(), first);
}

TEST_F(MapEngineTest, NearTheEdgeTheOldFrameStaysUntilTheNewOneHasItsBaseMap) {
  Render(Deg(45, 7));
  engine->WaitIdle();
  MapArea first = CurrentArea();
  airspace.hold = true;  // the next build waits after its stage 1
  // The page's top 45 px from the frame's north edge (12 px per nm): the next frame starts.
  GeoPoint near = Deg(first.north - 345.0 / 12 / 60, 7);
  Render(near);
  Render(near);  // the first rendering after the move reports the edge
  airspace.WaitEntered(2);
  engine->WaitForRequestThread();
  EXPECT_EQ(CurrentArea(), first);
  EXPECT_NE(Render(near), nullptr);  // still shown
  airspace.Open();
  engine->WaitIdle();
  EXPECT_NE(CurrentArea(), first);
  EXPECT_EQ(engine->FramesBuilt(), 2);
}

TEST_F(MapEngineTest, ZoomingReplacesTheFrameAtItsFirstStage) {
  Render(Deg(45, 7));
  engine->WaitIdle();
  airspace.hold = true;
  engine->SetCentreYAndRange(300, 40);
  Render(Deg(45, 7));
  airspace.WaitEntered(2);
  engine->WaitForRequestThread();
  EXPECT_EQ(CurrentRange(), 40);  // shown with "LOADING..." while the base map is drawn
  engine->WithCurrentFrame([](MapFrame* f) { EXPECT_FALSE(f->Complete()); });
  airspace.Open();
  engine->WaitIdle();
  engine->WithCurrentFrame([](MapFrame* f) { EXPECT_TRUE(f->Complete()); });
}

// While the frame for the new range is still drawing its base map, the page shows the old
// frame's map scaled to the new range, turned with the page; the lake west of the aircraft
// (6.85E: 6.4 nm, 48 px at 40 nm, 29 px at 65 nm) must appear at its 65 nm place, not at its
// 40 nm one, and the finished frame then shows its own map.
struct ZoomCase {
  int rotation;
  QPoint lakeAt65, lakeAt40;  // page pixels of the lake at each scale
};
class ZoomStandInTest : public MapEngineTest, public ::testing::WithParamInterface<ZoomCase> {};

TEST_P(ZoomStandInTest, TheOldMapShowsScaledUntilTheNewOneIsDrawn) {
  const ZoomCase c = GetParam();
  const QColor water = test::Scheme(colours, "geo.water");
  engine->SetCentreYAndRange(300, 40);
  Render(Deg(45, 7), c.rotation);
  engine->WaitIdle();
  std::shared_ptr<const QImage> page = Render(Deg(45, 7), c.rotation);
  ASSERT_NE(page, nullptr);
  ASSERT_EQ(test::At(*page, c.lakeAt40.x(), c.lakeAt40.y()), water);
  ASSERT_NE(test::At(*page, c.lakeAt65.x(), c.lakeAt65.y()), water);

  airspace.hold = true;  // the 65 nm frame waits after its first stage
  engine->SetCentreYAndRange(300, 65);
  Render(Deg(45, 7), c.rotation);
  airspace.WaitEntered(2);
  engine->WaitForRequestThread();
  ASSERT_EQ(CurrentRange(), 65);
  page = Render(Deg(45, 7), c.rotation);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(test::At(*page, c.lakeAt65.x(), c.lakeAt65.y()), water);
  EXPECT_NE(test::At(*page, c.lakeAt40.x(), c.lakeAt40.y()), water);
  EXPECT_NE(test::At(*page, c.lakeAt40.x(), c.lakeAt40.y()), test::Scheme(colours, "map.background"));
  EXPECT_TRUE(test::AnyPixel(*page, QRect(2, 2, 80, 20), test::Scheme(colours, "map.grid")));  // "LOADING..."

  airspace.Open();
  engine->WaitIdle();
  engine->WithCurrentFrame([](MapFrame* f) {
    ASSERT_TRUE(f->HasBaseMap());
    EXPECT_FALSE(f->HasStandIn());
  });
  page = Render(Deg(45, 7), c.rotation);
  EXPECT_EQ(test::At(*page, c.lakeAt65.x(), c.lakeAt65.y()), water);
  EXPECT_NE(test::At(*page, c.lakeAt40.x(), c.lakeAt40.y()), water);
}

INSTANTIATE_TEST_SUITE_P(NorthUpAndTurned, ZoomStandInTest,
                         // Points of the lake off its name, which the page draws at its middle.
                         ::testing::Values(ZoomCase{0, {272, 280}, {245, 280}},
                                           // Track east: the west lies below the aircraft.
                                           ZoomCase{90, {275, 326}, {335, 355}}));

// A zoom whose new frame ends without a base map shows "NO TOPO", not the old map.
TEST_F(MapEngineTest, AFrameWithoutBaseMapDropsTheStandIn) {
  engine->SetCentreYAndRange(300, 40);
  Render(Deg(45, 7));
  engine->WaitIdle();
  callbacks.mapMask = 0x7FE07FF;  // "Enable Map Display" cleared
  engine->SetCentreYAndRange(300, 65);
  Render(Deg(45, 7));
  engine->WaitIdle();
  engine->WithCurrentFrame([](MapFrame* f) {
    EXPECT_TRUE(f->Complete());
    EXPECT_FALSE(f->HasStandIn());
  });
  std::shared_ptr<const QImage> page = Render(Deg(45, 7));
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(test::At(*page, 272, 290), test::Scheme(colours, "map.background"));
}

TEST_F(MapEngineTest, InvalidateRebuildsAndMapMaskApplies) {
  Render(Deg(45, 7));
  engine->WaitIdle();
  callbacks.mapMask = 0x7FE07FF;  // "Enable Map Display" cleared
  engine->Invalidate(true);
  Render(Deg(45, 7));
  engine->WaitIdle();
  EXPECT_EQ(engine->FramesBuilt(), 2);
  // The finished frame without base map replaces the old one (which still had its map).
  engine->WithCurrentFrame([](MapFrame* f) {
    EXPECT_FALSE(f->HasBaseMap());
    EXPECT_TRUE(f->Complete());
  });
}

TEST_F(MapEngineTest, PageToGeoAndAutoZoomProjection) {
  Render(Deg(45, 7));
  engine->WaitIdle();
  GeoPoint out;
  EXPECT_FALSE(engine->PageToGeo(300, 300, out));  // no page rendered from the frame yet
  Render(Deg(45, 7));
  ASSERT_TRUE(engine->PageToGeo(300, 300 - 120, out));  // 10 nm north
  EXPECT_NEAR(out.lat * kDegPerRad, 45 + 10.0 / 60, 1e-3);
  EXPECT_NEAR(out.lon * kDegPerRad, 7, 1e-3);
  double dx = 0, dy = 0;
  ASSERT_TRUE(engine->ProjectForAutoZoom(Deg(45, 7), Deg(45 + 10.0 / 60, 7), 25, dx, dy));
  EXPECT_NEAR(dx, 0, 1);
  EXPECT_NEAR(dy, 120, 1);
}

TEST_F(MapEngineTest, AirspaceFilterKeepsTheLastKnownAltitude) {
  AirspaceOutline high = test::FakeAirspace::Box(AirspaceRecord::kKindSua, 2, 8000, 12000, 45.1, 6.9, 44.95, 7.1);
  airspace.outlines = {high};
  const std::string info = high.record.InfoText();
  document.options.intelliBdryAlt = 2000;
  Render(Deg(45, 7));
  engine->WaitIdle();
  auto tapLabel = [&] {
    Render(Deg(45, 7));
    IntPoint anchor;
    engine->WithCurrentFrame([&](MapFrame* f) { anchor = f->Projection().GeoToPage(Deg(45.1, 6.9)); });
    return engine->HitTest(anchor.x + 3, anchor.y + 5);
  };
  document.altitude = 7000;  // within 2000 ft of its floor: drawn and labelled
  EXPECT_TRUE(tapLabel());
  ASSERT_FALSE(callbacks.taps.empty());
  EXPECT_EQ(callbacks.taps.back(), MapTap(AirspaceInfoTap{info}));
  document.altitude = 5000;
  EXPECT_FALSE(tapLabel());
  document.altitude = kNoAltitude;  // altitude lost: the filter keeps 5000 ft
  EXPECT_FALSE(tapLabel());
}

// Shutting down while a frame is building joins both threads (the sanitizer builds check the
// rest). A request handed to the render thread just as it quits once left the request thread
// waiting for an idle signal that never came: the engine must go, however the quit falls.
TEST_F(MapEngineTest, ShutsDownWhateverTheThreadsAreDoing) {
  for (int i = 0; i < 200; ++i) {
    engine = std::make_unique<MapEngine>(callbacks, sources);
    engine->SetSize(600, 400);
    engine->SetCentreYAndRange(300, 25 + i % 3);
    Render(Deg(45, 7));
    if (i % 2) engine->Invalidate(true), Render(Deg(45.2, 7));
    engine.reset();
  }
  // Every engine went without hanging; a new one over the same sources still builds and shows.
  engine = std::make_unique<MapEngine>(callbacks, sources);
  engine->SetSize(600, 400);
  engine->SetCentre(300, 300);
  engine->SetCentreYAndRange(300, 25);
  Render(Deg(45, 7));
  engine->WaitIdle();
  EXPECT_EQ(engine->FramesBuilt(), 1);
  EXPECT_NE(Render(Deg(45, 7)), nullptr);
}

// A page handed out stays readable while the request thread replaces its frame and drops the
// engine's reference to it: the odd rounds wait until the successor is current before
// reading the page, the even ones draw it while the successor is still being built. Run
// under `make tsan` this also shows that no page is touched by two threads at once.
TEST_F(MapEngineTest, PagesStayValidWhileTheirFramesAreReplaced) {
  Render(Deg(45, 7));
  engine->WaitIdle();
  QImage surface(600, 400, QImage::Format_RGB32);
  for (int i = 0; i < 60; ++i) {
    SCOPED_TRACE(i);
    const uint64_t before = engine->CurrentFrameSerial();
    engine->Invalidate(true);
    std::shared_ptr<const QImage> page = Render(Deg(45 + (i % 3) * 0.01, 7));
    ASSERT_NE(page, nullptr);
    const QImage drawn = page->copy();
    if (i % 2) {
      engine->WaitIdle();
      ASSERT_NE(engine->CurrentFrameSerial(), before);  // the page's frame is no longer current
    }
    QPainter painter(&surface);
    painter.drawImage(0, 0, *page);
    painter.end();
    EXPECT_EQ(*page, drawn);
    EXPECT_EQ(surface, drawn);
  }
}

}  // namespace
}  // namespace kestra
