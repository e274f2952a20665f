#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <set>

#include "display/map/BaseMapMask.h"
#include "display/map/MapFrame.h"
#include "map/MapFakes.h"
#include "terrain/TerrainRamp.h"

namespace kestra {
namespace {

using test::Deg;

// A frame around 45N 7E at 25 nm over 300 px (12 px per nm), built in the test's thread.
class MapFrameTest : public ::testing::Test, protected test::MapSourcesFixture<ManualTickClock> {
 protected:
  MapFrameTest() : MapSourcesFixture(1000) {}
  void SetUp() override {
    ASSERT_TRUE(LoadBaseMap());
  }
  std::unique_ptr<MapFrame> Build(int mapMask = 0x7FE07FE, int range = 25, MapArea area = {6, 8, 44.5, 45.5}) {
    auto frame = std::make_unique<MapFrame>(Deg(45, 7), area, 300, range, sources);
    frame->Build(mapMask, page.width, [&](int stage) { stages.push_back(stage); });
    return frame;
  }
  RenderArgs Args(int rotation = 0) {
    RenderArgs a;
    a.position = Deg(45, 7);
    a.rotationDeg = rotation;
    a.page = page;
    return a;
  }
  QColor ColourAt(MapFrame& frame, const QImage& image, GeoPoint where) {
    IntPoint p = frame.Projection().GeoToPage(where);
    return test::At(image, p.x, p.y);
  }
  QColor Palette(int index) { return MapStyle::ToQColor(MapPalette::FromColors(colours)[index]); }

  PageFrame page{600, 400, 300, 300};
  std::vector<int> stages;
};

TEST_F(MapFrameTest, BuildsInStagesAndDrawsTheBaseMapByPaletteIndex) {
  auto frame = Build();
  EXPECT_EQ(stages, (std::vector<int>{1, 2, 2, 2}));
  ASSERT_TRUE(frame->HasBaseMap());
  EXPECT_TRUE(frame->Complete());
  const QImage& bitmap = frame->BaseMap()->Bitmap();
  EXPECT_EQ(bitmap.width(), frame->Projection().Width());
  EXPECT_EQ(bitmap.format(), QImage::Format_Grayscale8);
  auto value = [&](double lat, double lon) {
    IntPoint p = frame->Projection().GeoToFrame(Deg(lat, lon));
    return qGray(bitmap.pixel(p.x, p.y));
  };
  EXPECT_EQ(value(45.05, 6.85), MapPalette::kWater);
  EXPECT_EQ(value(45.3, 7.1), MapPalette::kRoad);
  EXPECT_EQ(value(45.3, 7.3), MapPalette::kRampFirst);  // land
  EXPECT_EQ(frame->BaseMap()->MaxElevation(), 6690);    // step 30 ft
  EXPECT_EQ(value(44.7, 6.7), 32 + 3000 / 30);
  EXPECT_EQ(value(44.7, 7.4), 32 + 222);
}

TEST_F(MapFrameTest, RenderedPageShowsTheSchemeColoursAndTheGridCross) {
  auto frame = Build();
  IntPoint at;
  int flags = -1;
  const QImage* image = frame->Render(Args(), at, flags);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(at, (IntPoint{300, 300}));
  EXPECT_EQ(flags, 0);
  EXPECT_EQ(ColourAt(*frame, *image, Deg(45.05, 6.85)), test::Scheme(colours, "geo.water"));
  EXPECT_EQ(ColourAt(*frame, *image, Deg(45.08, 7.1)), test::Scheme(colours, "geo.road"));
  EXPECT_EQ(ColourAt(*frame, *image, Deg(44.87, 6.5)), Palette(132));
  EXPECT_EQ(test::At(*image, 300, 300), test::Scheme(colours, "map.grid"));
  EXPECT_EQ(test::At(*image, 5, 300), test::Scheme(colours, "map.grid"));
  EXPECT_EQ(test::At(*image, 300, 395), test::Scheme(colours, "map.grid"));
  // No status text over a complete frame with its base map.
  EXPECT_FALSE(test::AnyPixel(*image, QRect(2, 2, 60, 12), test::Scheme(colours, "map.grid")));
}

TEST_F(MapFrameTest, RelativeTerrainChangesOnlyThePalette) {
  auto frame = Build();
  IntPoint at;
  int flags;
  RenderArgs args = Args();
  args.altitudeFt = 3000;  // 3000 ft terrain within 500 ft below: danger
  const QImage* image = frame->Render(args, at, flags);
  EXPECT_EQ(ColourAt(*frame, *image, Deg(44.87, 6.5)), test::Scheme(colours, "geo.topo.danger"));
  // Cached for 100 ms, then recoloured from the same bitmap.
  clock.Advance(100);
  args.altitudeFt = 10000;
  image = frame->Render(args, at, flags);
  EXPECT_EQ(ColourAt(*frame, *image, Deg(44.87, 6.5)), Palette(132));
}

TEST_F(MapFrameTest, PageIsCachedForAHundredMilliseconds) {
  auto frame = Build();
  IntPoint at;
  int flags;
  RenderArgs args = Args();
  frame->Render(args, at, flags);
  args.position = Deg(45.05, 7);  // moved: the cached page still answers
  frame->Render(args, at, flags);
  EXPECT_EQ(at, (IntPoint{300, 300}));
  clock.Advance(99);
  frame->Render(args, at, flags);
  EXPECT_EQ(at, (IntPoint{300, 300}));
  clock.Advance(1);
  frame->Render(args, at, flags);
  EXPECT_EQ(at, (IntPoint{300, 300}));  // the aircraft stays at the page centre...
  EXPECT_EQ(frame->Projection().GeoToPage(Deg(45, 7)).y, 300 + 36);  // ...and the map moved 3 nm
}

TEST_F(MapFrameTest, CoverageFlagsNearAndOutsideTheFrame) {
  auto frame = Build();
  IntPoint at;
  int flags;
  RenderArgs args = Args();
  args.position = Deg(45.42, 7);  // 300 px to the top is about 25 px beyond the frame's edge
  clock.Advance(200);
  frame->Render(args, at, flags);
  EXPECT_EQ(flags, kCoverNearEdge | kCoverOutside);
  EXPECT_EQ(frame->LastCoverage(), kCoverNearEdge | kCoverOutside);
  args.position = Deg(45.5 - 349.0 / 720, 7);  // top corners 49 px from the frame's top
  clock.Advance(200);
  frame->Render(args, at, flags);
  EXPECT_EQ(flags, kCoverNearEdge);
  args.position = Deg(44.95, 7);
  clock.Advance(200);
  frame->Render(args, at, flags);
  EXPECT_EQ(flags, 0);
  // Turned by 45 degrees the page's corners reach further.
  args.rotationDeg = 45;
  clock.Advance(200);
  frame->Render(args, at, flags);
  EXPECT_EQ(flags, kCoverNearEdge | kCoverOutside);
}

TEST_F(MapFrameTest, RotatedPageStillShowsTheLakeWhereTheProjectionSaysAndTheCrossAtTheCentre) {
  auto frame = Build();
  IntPoint at;
  int flags;
  const QImage* image = frame->Render(Args(90), at, flags);
  EXPECT_NEAR(at.x, 300, 1);
  EXPECT_NEAR(at.y, 300, 1);
  // Heading east, the lake (west) lies below the aircraft.
  IntPoint lake = frame->Projection().GeoToPage(Deg(45.0, 6.85));
  EXPECT_NEAR(lake.x, 300, 2);
  EXPECT_GT(lake.y, 300);
  EXPECT_EQ(ColourAt(*frame, *image, Deg(45.03, 6.85)), test::Scheme(colours, "geo.water"));
}

TEST_F(MapFrameTest, TheSeaIsWaterAtEveryRangeAndWithTheLakesSwitchedOff) {
  // Sea (the water areas made from the land) over the west half of a region, land east.
  MapSheetData sheet;
  sheet.region = MapArea{4, 10, 42, 48};
  sheet.features.push_back(test::Feature(8, test::Box(4, 42, 7, 48)));
  sheet.features.push_back(test::Feature(14, test::Box(7, 42, 10, 48)));
  sheet.gridColumns = 6;
  sheet.gridRows = 6;
  sheet.maxElevation.assign(36, 0);
  std::string error;
  ASSERT_TRUE(WriteMapFiles(folder.File("coast.map"), sheet, error)) << error;
  BaseMapSet coast;
  StringReportSink report;
  ASSERT_TRUE(coast.Add(folder.File("coast.map"), report, error)) << error;
  sources.baseMap = &coast;
  const int lakesOff = 0x7FE07FE & ~(1 << 1) & ~(1 << 17);
  for (int range : {25, 100, 250, 500, 1000}) {
    for (int mask : {0x7FE07FE, lakesOff}) {
      SCOPED_TRACE(::testing::Message() << range << " nm, mask " << std::hex << mask);
      auto frame = Build(mask, range, {0, 14, 38, 52});
      ASSERT_TRUE(frame->HasBaseMap());
      const QImage& bitmap = frame->BaseMap()->Bitmap();
      auto value = [&](double lat, double lon) {
        IntPoint p = frame->Projection().GeoToFrame(Deg(lat, lon));
        return qGray(bitmap.pixel(p.x, p.y));
      };
      // A point either side of the coast, a good part of the range away.
      const double offset = std::min(2.5, range * 0.3 / 42.4);
      EXPECT_EQ(value(45, 7 - offset), MapPalette::kWater);
      EXPECT_EQ(value(45, 7 + offset), MapPalette::kRampFirst);
    }
  }
}

TEST_F(MapFrameTest, StatusTexts) {
  struct Case {
    int mask;
    bool mapOff;
    bool withBaseMap;
  };
  // "Enable Map Display" cleared gives a frame without base map ("NO TOPO") unless the view
  // passes its map-off flag ("MAP OFF"); either way the status text is drawn in the grid's
  // colour (ringed by a halo that reads on the page).
  for (Case c : {Case{0x7FE07FF, false, false}, Case{0x7FE07FE, true, true}}) {
    stages.clear();
    auto frame = Build(c.mask);
    EXPECT_EQ(frame->HasBaseMap(), c.withBaseMap);
    IntPoint at;
    int flags;
    RenderArgs args = Args();
    args.mapOff = c.mapOff;
    const QImage* image = frame->Render(args, at, flags);
    EXPECT_TRUE(test::AnyPixel(*image, QRect(2, 2, 80, 20), test::Scheme(colours, "map.grid")));
    // Without the base map the page shows the map background.
    EXPECT_EQ(test::At(*image, 500, 100), test::Scheme(colours, "map.background"));
  }
}

TEST_F(MapFrameTest, RoadLabelPutsItsTwoNamesOnOppositeSidesAndStaysUpright) {
  auto frame = Build();
  const IntPoint anchor = frame->Projection().GeoToFrame(Deg(45.0, 7.1));
  // Placed once for the frame, drawn as pictures: the frame bitmap holds no text.
  auto placedNear = [&](int x, int y) {
    for (const auto& label : frame->BaseMap()->LabelPictures())
      if (std::abs(label.frame.x - x) <= 1 && std::abs(label.frame.y - y) <= 1 && !label.picture.IsNull()) return true;
    return false;
  };
  EXPECT_TRUE(placedNear(anchor.x + 25, anchor.y - 25));  // "A1" right of and above the road
  EXPECT_TRUE(placedNear(anchor.x - 25, anchor.y + 25));  // "A2" left of and below it
  const QImage& bitmap = frame->BaseMap()->Bitmap();
  for (int y = anchor.y - 40; y <= anchor.y + 40; ++y)
    for (int x = anchor.x - 40; x <= anchor.x + 40; ++x) ASSERT_NE(qGray(bitmap.pixel(x, y)), MapPalette::kTopoLabel);

  // On the page the names are copied upright at their places, north-up and turned alike: the
  // inked box of "A1" is wider than tall whatever the page's turn.
  const QColor ink = test::Scheme(colours, "geo.topo.label");
  for (int rotation : {0, 90, 37}) {
    IntPoint at;
    int flags = 0;
    const QImage* page = frame->Render(Args(rotation), at, flags);
    ASSERT_NE(page, nullptr);
    const IntPoint name = frame->Projection().FrameToPage(anchor.x + 25, anchor.y - 25);
    QRect inked;
    for (int y = name.y - 15; y <= name.y + 15; ++y)
      for (int x = name.x - 25; x <= name.x + 25; ++x)
        if (page->rect().contains(x, y) && QColor(page->pixel(x, y)) == ink) inked |= QRect(x, y, 1, 1);
    ASSERT_FALSE(inked.isEmpty()) << rotation;
    EXPECT_GT(inked.width(), inked.height()) << "turned with the page at " << rotation;
    EXPECT_LE(std::abs(inked.center().x() - name.x), 3) << rotation;
  }
}

TEST_F(MapFrameTest, AFrameMovedOnTheSamePixelGridTakesWhatItSharesFromTheFrameBefore) {
  // The frame on screen, and the one the aircraft needs after flying north-east: a quarter
  // of the first lies outside the second.
  std::shared_ptr<MapFrame> before = Build();
  const MapArea moved{6.5, 8.5, 44.75, 45.75};
  auto seeded = std::make_unique<MapFrame>(Deg(45, 7), moved, 300, 25, sources);
  seeded->SeedFrom(before);
  seeded->Build(0x7FE07FE, page.width, [](int) {});
  auto whole = Build(0x7FE07FE, 25, moved);
  ASSERT_TRUE(seeded->HasBaseMap());
  ASSERT_TRUE(whole->HasBaseMap());
  EXPECT_GT(seeded->BaseMap()->SeededShare(), 0.4);
  EXPECT_EQ(whole->BaseMap()->SeededShare(), 0);
  // Pixel for pixel the same map (but for the few pixels along the bitmap's own edges, where a
  // whole build cuts its lines at the frame's area), and the same names.
  const QImage& a = seeded->BaseMap()->Bitmap();
  const QImage& b = whole->BaseMap()->Bitmap();
  ASSERT_EQ(a.size(), b.size());
  int differ = 0;
  for (int y = 10; y < a.height() - 10; ++y)
    for (int x = 10; x < a.width() - 10; ++x) differ += a.constScanLine(y)[x] != b.constScanLine(y)[x];
  EXPECT_EQ(differ, 0);
  auto texts = [](const MapFrame& f) {
    std::multiset<std::string> out;
    for (const PlacedMapLabel& l : f.BaseMap()->Labels().Labels()) out.insert(l.text);
    return out;
  };
  EXPECT_EQ(texts(*seeded), texts(*whole));
  EXPECT_FALSE(texts(*whole).empty());

  // A frame on another grid (another scale) or drawn otherwise (another mask) draws everything.
  for (auto [range, mask] : {std::pair{40, 0x7FE07FE}, std::pair{25, 0x7FE07FE & ~(1 << 8)}}) {
    auto other = std::make_unique<MapFrame>(Deg(45, 7), moved, 300, range, sources);
    other->SeedFrom(before);
    other->Build(mask, page.width, [](int) {});
    ASSERT_TRUE(other->HasBaseMap());
    EXPECT_EQ(other->BaseMap()->SeededShare(), 0) << range;
  }
}

TEST_F(MapFrameTest, ElevationBoxesKeepTheirCornersWhenThinned) {
  // Square elevation boxes clear of the file regions' edges, the last one reaching past the
  // frame's top (45.5N); from 40 nm on their outlines are thinned.
  struct Box {
    double west, south, east, north;
    int elevationFt;
  };
  const Box boxes[] = {{6.2, 44.6, 6.4, 44.8, 3000}, {7.3, 45.1, 7.5, 45.3, 6000}, {7.6, 45.4, 7.8, 45.6, 4500}};
  MapSheetData sheet;
  sheet.region = MapArea{6, 8, 44, 46};
  for (const Box& b : boxes)
    sheet.features.push_back(test::Feature(4, test::Box(b.west, b.south, b.east, b.north), b.elevationFt));
  sheet.gridColumns = 2;
  sheet.gridRows = 2;
  sheet.maxElevation = {6000, 6000, 6000, 6000};
  std::string error;
  ASSERT_TRUE(WriteMapFiles(folder.File("boxes.map"), sheet, error)) << error;
  BaseMapSet boxSet;
  StringReportSink report;
  ASSERT_TRUE(boxSet.Add(folder.File("boxes.map"), report, error)) << error;
  sources.baseMap = &boxSet;

  for (int range : {50, 100}) {
    auto frame = Build(0x7FE07FE, range);
    ASSERT_TRUE(frame->HasBaseMap()) << range;
    const QImage& bitmap = frame->BaseMap()->Bitmap();
    RampColour ramp(frame->BaseMap()->MaxElevation());
    const double inset = 0.03;  // degrees: a few pixels in from each corner
    for (const Box& b : boxes) {
      const Rgb band = ramp(b.elevationFt);
      const int expected = qGray(band.red, band.green, band.blue);
      // Corners beyond the frame are checked where the box's sides cross its edge.
      const double north = std::min(b.north, 45.5 - 0.01);
      const GeoPoint corners[] = {Deg(b.south + inset, b.west + inset), Deg(b.south + inset, b.east - inset),
                                  Deg(north - inset / 3, b.east - inset), Deg(north - inset / 3, b.west + inset)};
      for (const GeoPoint& corner : corners) {
        const IntPoint p = frame->Projection().GeoToFrame(corner);
        ASSERT_TRUE(bitmap.rect().contains(p.x, p.y));
        EXPECT_EQ(qGray(bitmap.pixel(p.x, p.y)), expected)
            << "range " << range << ", box at " << b.west << " " << b.south << ", corner at " << p.x << "," << p.y;
      }
    }
  }
}

TEST_F(MapFrameTest, CancelledFrameStopsBeforeTheBaseMap) {
  auto frame = std::make_unique<MapFrame>(Deg(45, 7), MapArea{6, 8, 44.5, 45.5}, 300, 25, sources);
  frame->Cancel();
  frame->Build(0x7FE07FE, page.width, [&](int stage) { stages.push_back(stage); });
  EXPECT_TRUE(stages.empty());
  EXPECT_FALSE(frame->HasBaseMap());
  EXPECT_FALSE(frame->Complete());
  IntPoint at;
  int flags;
  const QImage* image = frame->Render(Args(), at, flags);
  ASSERT_NE(image, nullptr);
  EXPECT_TRUE(test::AnyPixel(*image, QRect(2, 2, 80, 20), test::Scheme(colours, "map.grid")));  // "LOADING..."
  EXPECT_EQ(test::At(*image, 500, 100), test::Scheme(colours, "map.background"));
}

}  // namespace
}  // namespace kestra
