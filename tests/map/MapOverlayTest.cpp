#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>

#include "display/map/LabelPictureCache.h"
#include "display/map/MapFrame.h"
#include "map/MapFakes.h"
#include "navdb/AirportDetails.h"
#include "navdb/ObstacleRecord.h"
#include "navdb/RunwayRecord.h"

namespace kestra {
namespace {

using test::Deg;

// Frames around 45N 7E built in the test's thread, without base map (plain background), so that
// the overlay's colours stand alone.
class MapOverlayTest : public ::testing::Test, protected test::MapSourcesFixture<ManualTickClock> {
 protected:
  MapOverlayTest() : MapSourcesFixture(1000) {}
  void SetUp() override {
    document.options.rotateNavaids = false;
    document.options.viewMask = 15;
  }
  std::unique_ptr<MapFrame> Build(int range) {
    auto frame = std::make_unique<MapFrame>(Deg(45, 7), MapArea{6, 8, 44.5, 45.5}, 300, range, sources);
    frame->Build(0x7FE07FE, page.width, [](int) {});
    return frame;
  }
  const QImage* Render(MapFrame& frame) {
    clock.Advance(200);
    RenderArgs a;
    a.position = Deg(45, 7);
    a.page = page;
    a.airspaceAltitudeFt = document.altitude;
    IntPoint at;
    int flags;
    return frame.Render(a, at, flags);
  }
  QColor Colour(const char* key) { return test::Scheme(colours, key); }
  std::vector<std::string> LabelKeys(MapFrame& frame) {
    std::vector<std::string> keys;
    for (const MapLabel& l : frame.Overlay()->Labels()) keys.push_back(l.key);
    return keys;
  }

  PageFrame page{600, 400, 300, 300};
  test::FakeCallbacks callbacks;
};

TEST_F(MapOverlayTest, CollectsByRangeAndClicksReachTheLabel) {
  auto vor = test::Record<VorRecord>("v.TOR", Deg(45.05, 7.05));
  vor->usage = kUsageLow;
  auto terminal = test::Record<FixRecord>("f.TERM", Deg(44.95, 6.95));
  terminal->usage = kUsageTerminal | kUsageLow;
  auto fix = test::Record<FixRecord>("f.NORM", Deg(44.95, 7.05));
  fix->usage = kUsageLow;
  auto airport = test::Record<AirportRecord>("a.LIMF", Deg(45.1, 6.9));
  airport->flags = 2;  // tower "NO"
  airport->magVar = -2.5f;
  database.AddNav(std::move(vor), false);
  database.AddNav(std::move(terminal), false);
  database.AddNav(std::move(fix), false);
  database.AddNav(std::move(airport), false);

  auto at40 = Build(40);
  EXPECT_EQ(document.magVar.load(), -2.5);
  auto keys = LabelKeys(*at40);
  std::sort(keys.begin(), keys.end());
  EXPECT_EQ(keys, (std::vector<std::string>{"a.LIMF", "f.NORM", "v.TOR"}));  // terminal fix hidden at 40 nm
  auto at100 = Build(100);
  EXPECT_EQ(LabelKeys(*at100), (std::vector<std::string>{"v.TOR"}));  // no fixes, no untowered airport

  const QImage* image = Render(*at40);
  QRect tor;
  for (const MapLabel& l : at40->Overlay()->Labels()) {
    if (l.key == "v.TOR") tor = l.rect;
  }
  ASSERT_NE(tor.left(), MapLabel::kNotDrawn);
  // A VOR's label sits to the upper left of its symbol.
  IntPoint symbol = at40->Projection().GeoToPage(Deg(45.05, 7.05));
  EXPECT_LT(tor.right(), symbol.x);
  EXPECT_LE(tor.bottom(), symbol.y);
  EXPECT_TRUE(test::AnyPixel(*image, tor, Colour("map.vor")));
  ASSERT_TRUE(at40->Overlay()->HitTest(tor.center().x(), tor.center().y(), callbacks));
  ASSERT_EQ(callbacks.taps.size(), 1u);
  EXPECT_EQ(callbacks.taps[0], MapTap(MapLabelTap{"v.TOR", tor.center().x(), tor.bottom() + 1}));
  EXPECT_FALSE(at40->Overlay()->HitTest(5, 5, callbacks));

  // With the VOR class hidden by "RotateNavaids", the label is not drawn and takes no click.
  document.options.rotateNavaids = true;
  document.options.rotateMask = 4 | 4 << 8 | 4 << 16;
  Render(*at40);
  EXPECT_FALSE(at40->Overlay()->HitTest(tor.center().x(), tor.center().y(), callbacks));
}

// At the close ranges an airport's runway ends are labelled, and a tap on an end's label
// reports the airport, the end and the label as drawn.
TEST_F(MapOverlayTest, RunwayEndLabelsReportTheirRunwayEnd) {
  auto airport = test::Record<AirportRecord>("a.LIMF", Deg(45.0, 7.0));
  airport->airportId = "LIMF";
  database.AddNav(std::move(airport), false);
  AirportDetails details;
  details.ident = details.airportId = "LIMF";
  RunwayRecord runway;
  runway.lowEndIdent = "09";
  runway.lowEndPos = Deg(45.0, 6.99);
  runway.lowEndHeading = 90;
  runway.highEndIdent = "27";
  runway.highEndPos = Deg(45.0, 7.01);
  runway.highEndHeading = 270;
  details.runways.push_back(runway);
  document.details["LIMF"] = details;

  auto frame = Build(4);
  Render(*frame);
  const auto& labels = frame->Overlay()->RunwayLabels();
  ASSERT_EQ(labels.size(), 2u);
  std::vector<std::string> ends;
  for (const MapOverlay::RunwayLabel& label : labels) {
    SCOPED_TRACE(label.end);
    ends.push_back(label.end);
    callbacks.taps.clear();
    ASSERT_TRUE(frame->Overlay()->HitTest(label.rect.center().x(), label.rect.center().y(), callbacks));
    ASSERT_EQ(callbacks.taps.size(), 1u);
    EXPECT_EQ(callbacks.taps[0], MapTap(RunwayLabelTap{"a.LIMF", label.end, label.end}));
  }
  std::sort(ends.begin(), ends.end());
  EXPECT_EQ(ends, (std::vector<std::string>{"09", "27"}));
}

// Frames of one engine share the navaid pictures: the same symbol and identifier are drawn
// once, and what tells two labels apart (here a VOR and an NDB of one identifier: their
// symbols and colours) keeps them apart.
TEST_F(MapOverlayTest, FramesShareTheirNavaidPictures) {
  auto vor = test::Record<VorRecord>("v.TOR", Deg(45.05, 7.05));
  vor->usage = kUsageLow;
  auto ndb = test::Record<NdbRecord>("n.TOR", Deg(44.95, 6.95));
  ndb->usage = kUsageLow;
  database.AddNav(std::move(vor), false);
  database.AddNav(std::move(ndb), false);
  auto pictureOf = [](MapFrame& frame, const std::string& key, bool text = false) {
    for (const MapLabel& l : frame.Overlay()->Labels())
      if (l.key == key) return text ? l.text : l.picture;
    return LabelPicture();
  };
  auto drawnAlone = Build(40);
  sources.labelPictures = std::make_shared<LabelPictureCache>();
  auto first = Build(40), second = Build(65);
  const LabelPicture vorFirst = pictureOf(*first, "v.TOR"), vorSecond = pictureOf(*second, "v.TOR");
  const LabelPicture ndbFirst = pictureOf(*first, "n.TOR");
  ASSERT_FALSE(vorFirst.IsNull());
  ASSERT_FALSE(ndbFirst.IsNull());
  EXPECT_EQ(vorFirst.image, pictureOf(*drawnAlone, "v.TOR").image);
  EXPECT_EQ(vorFirst.origin, pictureOf(*drawnAlone, "v.TOR").origin);
  EXPECT_EQ(vorFirst.image.cacheKey(), vorSecond.image.cacheKey());  // drawn once
  EXPECT_NE(vorFirst.image, ndbFirst.image);
  EXPECT_NE(pictureOf(*first, "v.TOR", true).image, pictureOf(*first, "n.TOR", true).image);
  EXPECT_EQ(pictureOf(*first, "v.TOR", true).image.cacheKey(), pictureOf(*second, "v.TOR", true).image.cacheKey());
  EXPECT_EQ(sources.labelPictures->Size(), 4u);  // two symbols, two identifiers
}

TEST(LabelPictureCache, DrawsEachKeyOnceAndStartsAfreshWhenFull) {
  LabelPictureCache cache(2);
  int drawn = 0;
  auto make = [&] {
    ++drawn;
    LabelPicture p;
    p.image = QImage(2, 2, QImage::Format_ARGB32_Premultiplied);
    return p;
  };
  cache.Get("a", make);
  cache.Get("a", make);
  cache.Get("b", make);
  EXPECT_EQ(drawn, 2);
  cache.Get("c", make);  // full: the cache starts again with "c"
  EXPECT_EQ(cache.Size(), 1u);
  cache.Get("a", make);
  EXPECT_EQ(drawn, 4);
}

TEST_F(MapOverlayTest, SelectedRecordIsDrawnInTheSelectedStyleEvenWhenNotCollected) {
  auto selected = test::Record<FixRecord>("f.SEL", Deg(45.02, 7.08));
  selected->usage = kUsageLow;
  document.records["f.SEL"] = std::move(selected);
  auto frame = Build(25);
  const QImage* image = Render(*frame);
  IntPoint at = frame->Projection().GeoToPage(Deg(45.02, 7.08));
  QRect labelArea(at.x + 4, at.y, 60, 30);  // a fix's label sits to its lower right
  EXPECT_FALSE(test::AnyPixel(*image, labelArea, Colour("map.navaid.selected")));
  document.selected = "f.SEL";
  image = Render(*frame);
  EXPECT_TRUE(test::AnyPixel(*image, labelArea, Colour("map.navaid.selected")));
  // A key that no longer resolves leaves the label absent.
  document.selected = "f.GONE";
  image = Render(*frame);
  EXPECT_FALSE(test::AnyPixel(*image, labelArea, Colour("map.navaid.selected")));
}

TEST_F(MapOverlayTest, ObstaclesInClearanceColours) {
  ObstacleRecord danger{0, Deg(45.05, 6.9), 4620, 300};   // top 80 ft below 5000 ft
  ObstacleRecord caution{0, Deg(45.05, 7.1), 4400, 300};  // 300 ft below
  ObstacleRecord low{0, Deg(44.95, 7.1), 3000, 300};      // 1700 ft below: not drawn
  database.AddNavIndexed(danger);
  database.AddNavIndexed(caution);
  database.AddNavIndexed(low);
  auto frame = Build(25);
  EXPECT_EQ(frame->Overlay()->ObstacleCount(), 3u);
  const QImage* image = Render(*frame);
  auto near = [&](const ObstacleRecord& o) {
    IntPoint p = frame->Projection().GeoToPage(o.position);
    return QRect(p.x - 8, p.y - 22, 17, 22);  // the 22 px symbol above the point
  };
  EXPECT_TRUE(test::AnyPixel(*image, near(danger), Colour("map.obs.danger")));
  EXPECT_TRUE(test::AnyPixel(*image, near(caution), Colour("map.obs.caution")));
  EXPECT_FALSE(test::AnyPixel(*image, near(caution), Colour("map.obs.danger")));
  EXPECT_FALSE(test::AnyPixel(*image, near(low), Colour("map.obs.caution")));
  EXPECT_FALSE(test::AnyPixel(*image, near(low), Colour("map.obs.danger")));

  // Taxiing (below half the approach speed) shows none.
  document.groundSpeed = 20;
  image = Render(*frame);
  EXPECT_FALSE(test::AnyPixel(*image, near(danger), Colour("map.obs.danger")));
}

TEST_F(MapOverlayTest, TrackBreaksIntoTwoLinesAndThePlanIsDrawn) {
  document.newTrack = {Deg(45.1, 6.85), Deg(45.1, 6.95), GeoPoint(), Deg(45.1, 7.05), Deg(45.1, 7.15)};
  document.legs = {{float(6.8 * kRadPerDeg), float(45.2 * kRadPerDeg), float(7.2 * kRadPerDeg),
                    float(45.2 * kRadPerDeg)}};
  auto frame = Build(25);
  const QImage* image = Render(*frame);
  auto colourAt = [&](double lat, double lon) {
    IntPoint p = frame->Projection().GeoToPage(Deg(lat, lon));
    return test::At(*image, p.x, p.y);
  };
  EXPECT_EQ(colourAt(45.1, 6.9), Colour("map.track"));
  EXPECT_EQ(colourAt(45.1, 7.1), Colour("map.track"));
  EXPECT_EQ(colourAt(45.1, 6.98), Colour("map.background"));  // the break
  EXPECT_EQ(colourAt(45.2, 6.9), Colour("map.flightplan"));
  EXPECT_NEAR(frame->Overlay()->TotalDistanceNm(), 0.4 * 60 * std::cos(45.2 * kRadPerDeg), 0.05);
}

TEST_F(MapOverlayTest, AirspaceLabelsOnTheRenderedPage) {
  AirspaceOutline d = test::FakeAirspace::Box(AirspaceRecord::kKindControlZone, 3, 1500, 10000, 45.1, 6.9, 44.95, 7.1);
  d.record.name = "TOWER";
  const std::string info = d.record.InfoText();
  airspace.outlines = {d};
  auto frame = Build(25);
  const QImage* image = Render(*frame);
  // The label is anchored at the last visible outline point, the north-west corner.
  IntPoint anchor = frame->Projection().GeoToPage(Deg(45.1, 6.9));
  EXPECT_EQ(frame->AirspaceInfoAt(anchor.x + 3, anchor.y + 5), info);
  EXPECT_TRUE(test::AnyPixel(*image, QRect(anchor.x, anchor.y, 30, 40), Colour("map.class_d")));
  EXPECT_EQ(frame->AirspaceInfoAt(anchor.x - 30, anchor.y - 30), "");

  // Filtered by altitude: 2000 ft margin at 5000 ft keeps 6500-12000, drops 8000-12000.
  document.options.intelliBdryAlt = 2000;
  for (auto [lower, shown] : {std::pair{8000, false}, std::pair{6500, true}}) {
    airspace.outlines[0].record.lower = lower;
    airspace.outlines[0].record.upper = 12000;
    auto filtered = Build(25);
    Render(*filtered);
    EXPECT_EQ(filtered->AirspaceInfoAt(anchor.x + 3, anchor.y + 5).empty(), !shown) << lower;
  }
  // None at 250 nm.
  EXPECT_EQ(Build(250)->AirspaceCount(), 0u);
}

// What the program paints for each kind of airspace: class C and D dashed, the others solid,
// in their own colours, thinner as the range grows.
TEST_F(MapOverlayTest, AirspaceStrokesAsPainted) {
  struct Case {
    int kind, classOrType;
    const char* colour;
    bool dashed;
  };
  const Case kinds[] = {
      {AirspaceRecord::kKindControlZone, 3, "map.class_d", true},
      {AirspaceRecord::kKindControlArea, 2, "map.class_c", true},
      {AirspaceRecord::kKindTerminalArea, 1, "map.class_b", false},
      {AirspaceRecord::kKindSua, 2, "map.sua", false},
      {AirspaceRecord::kKindControlArea, 4, "map.class_x", false},
  };
  const std::pair<int, int> widths[] = {{10, 4}, {25, 3}, {40, 2}, {100, 1}};
  for (const Case& c : kinds) {
    airspace.outlines = {test::FakeAirspace::Box(c.kind, c.classOrType, AirspaceRecord::kSurface, 2500, 45.02,
                                                 6.98, 44.98, 7.02)};
    for (auto [range, width] : widths) {
      auto frame = Build(range);
      Render(*frame);
      const AirspaceDrawing& drawn = frame->LastAirspaceDrawing();
      ASSERT_FALSE(drawn.strokes.empty()) << c.colour << " at " << range;
      for (const AirspaceStroke& s : drawn.strokes) {
        EXPECT_EQ(s.colourKey, c.colour);
        EXPECT_EQ(s.dashed, c.dashed) << c.colour;
        EXPECT_EQ(s.width, width) << c.colour << " at " << range;
      }
    }
  }
}

// A class D outline along a parallel is dashed on the page: its colour comes and goes along
// the line, where a solid class B line is unbroken.
TEST_F(MapOverlayTest, ClassDOutlineIsDashedOnThePage) {
  auto runOf = [&](int kind, int classOrType) {
    airspace.outlines = {test::FakeAirspace::Box(kind, classOrType, AirspaceRecord::kSurface, 2500, 45.05, 6.9,
                                                 44.95, 7.1)};
    auto frame = Build(25);
    const QImage image = Render(*frame)->copy();
    const QColor colour = Colour(classOrType == 3 ? "map.class_d" : "map.class_b");
    const IntPoint west = frame->Projection().GeoToPage(Deg(45.05, 6.92));
    const IntPoint east = frame->Projection().GeoToPage(Deg(45.05, 7.08));
    int on = 0, off = 0;
    for (int x = west.x; x <= east.x; ++x) {
      bool hit = false;
      for (int dy = -2; dy <= 2 && !hit; ++dy) hit = image.pixelColor(x, west.y + dy) == colour;
      ++(hit ? on : off);
    }
    return std::pair{on, off};
  };
  auto [dOn, dOff] = runOf(AirspaceRecord::kKindControlZone, 3);
  EXPECT_GT(dOn, 10);
  EXPECT_GT(dOff, 10) << "class D is dashed";
  auto [bOn, bOff] = runOf(AirspaceRecord::kKindTerminalArea, 1);
  EXPECT_GT(bOn, 10);
  EXPECT_EQ(bOff, 0) << "class B is solid";
}

}  // namespace
}  // namespace kestra

#include "display/map/MapText.h"

namespace kestra {
namespace {

TEST(MapText, Windows1252ToUnicode) {
  EXPECT_EQ(MapText("\x80 \xB0 A\x9Fz"), QString::fromUtf8("\u20AC \u00B0 A\u0178z"));
}

}  // namespace
}  // namespace kestra
