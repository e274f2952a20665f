#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "AirspaceFixtures.h"
#include "core/Numbers.h"
#include "navdb/airspace/AirspaceAltitudeFilter.h"
#include "navdb/airspace/AirspaceLayer.h"
#include "navdb/airspace/AirspaceStyle.h"

namespace kestra {
namespace {

using test::AirspaceFiles;
using test::BoxAirspace;
using test::Part;

// A plain frame: `pixelsPerDeg` in both directions from the area's north-west corner
// (longitudes wrapped, as the map frame does); the page shows the frame shifted by `origin`.
class TestProjection : public AirspaceProjection {
 public:
  TestProjection(AreaBox area, double pixelsPerDeg) : area_(area), k_(pixelsPerDeg) {}
  IntPoint GeoToFrame(const GeoPoint& p) const override {
    // remainder brings the difference into -180 to 180. With the west edge at 179, longitude
    // -179.9 gives -358.9, which becomes 1.1 degrees, or 275 pixels at 250 per degree.
    double dLon = std::remainder(p.lon * kDegPerRad - area_.west, 360.0);
    return {RoundHalfAway(dLon * k_), RoundHalfAway((area_.north - p.lat * kDegPerRad) * k_)};
  }
  IntPoint FrameToPage(double fx, double fy) const override {
    return {RoundHalfAway(fx - originX), RoundHalfAway(fy - originY)};
  }
  // Public so that a test can move the page over the frame between two draws without a new Build.
  int originX = 0, originY = 0;

 private:
  AreaBox area_;
  double k_;
};

// Every character 6 pixels wide, lines 10 high.
class FixedMetrics : public LabelMetrics {
 public:
  // Fixed sizes make the label boxes predictable: a three-character line is 18 pixels wide on
  // every machine.
  int TextWidth(std::string_view line) const override { return int(line.size()) * 6; }
  int LineHeight() const override { return 10; }
};

// A 500 x 500 page over two by two degrees at 25 nm.
class AirspaceLayerTest : public ::testing::Test {
 protected:
  const AreaBox area{-75, -73, 40, 42};
  // Two degrees at 250 pixels each fill the 500 pixel page exactly, so with the origin at 0 frame
  // and page coordinates are the same.
  TestProjection projection{area, 250};
  AirspaceLayer::Frame frame{area, 25, 500};
  AirspaceLayer::Page page{500, 500, 25, true};
  FixedMetrics metrics;
  AirspaceAltitudeFilter noFilter;

  // Adds a further file to the fixture's set on each call, so a second call in one test would also
  // load the airspaces of the first.
  AirspaceLayer Layer(const std::vector<AirspaceInput>& airspaces) {
    files.Add(airspaces);
    AirspaceLayer layer;
    layer.Build(files.set, projection, frame);
    return layer;
  }
  AirspaceFiles files;
};

TEST_F(AirspaceLayerTest, NothingFrom250Nm) {
  files.Add({BoxAirspace(1, -74.5, 40.5, -73.5, 41.5)});
  AirspaceLayer layer;
  // Build itself loads nothing at these ranges, so Draw has nothing to show either.
  for (int range : {250, 500}) {
    layer.Build(files.set, projection, {area, range, 500});
    EXPECT_EQ(layer.Count(), 0u) << range;
    AirspaceLayer::Page wide{500, 500, range, true};
    EXPECT_TRUE(layer.Draw(projection, wide, noFilter, metrics).strokes.empty());
  }
  // The same layer object is built again at 100 nm, which shows that the empty result came from
  // the range and not from the file.
  layer.Build(files.set, projection, {area, 100, 500});
  EXPECT_EQ(layer.Count(), 1u);
}

TEST_F(AirspaceLayerTest, SegmentsAreDrawnWhenTheyEndOnThePage) {
  // The default type 0x61 has class 1, which gives the class B colour expected below.
  AirspaceInput a = BoxAirspace(1, -76, 40.5, -73.5, 41.5);
  // Page x = (lon + 75) * 250, y = (42 - lat) * 250.
  a.parts = {Part({{41.6, -76.0},    // off the page (x -250)
                   {41.6, -74.8},    // on: the segment from off the page is drawn
                   {41.2, -74.4},    // on
                   {41.2, -72.0},    // off: not drawn, the polyline ends
                   {41.0, -72.5},    // off
                   {40.8, -74.0}})}; // on: drawn from the off-page point
  AirspaceLayer layer = Layer({a});
  ASSERT_EQ(layer.Count(), 1u);
  AirspaceDrawing d = layer.Draw(projection, page, noFilter, metrics);
  ASSERT_EQ(d.strokes.size(), 2u);
  // The first stroke keeps its off-page start at x = (-76 + 75) * 250 = -250. The points are not
  // clipped to the page edge.
  EXPECT_EQ(d.strokes[0].points, (std::vector<IntPoint>{{-250, 100}, {50, 100}, {150, 200}}));
  // Longitude -72.5 gives x = 625, off the page. It is the start of the second stroke because the
  // next point, at 250, is on the page.
  EXPECT_EQ(d.strokes[1].points, (std::vector<IntPoint>{{625, 250}, {250, 300}}));
  EXPECT_EQ(d.strokes[0].colourKey, "map.class_b");
  EXPECT_EQ(d.strokes[0].width, 3);
  EXPECT_FALSE(d.strokes[0].dashed);
}

TEST_F(AirspaceLayerTest, ColoursDashesAndWidths) {
  // The high digit of the type is the kind and the low digit the class. Kind 15 takes the special
  // use colour whatever its low digit; classes 1, 2 and 3 have their own colours, and the 0 and 5
  // tried here fall back to map.class_x.
  struct StyleCase {
    uint8_t type;
    const char* key;
    bool dashed;
  } styles[] = {{0xF4, "map.sua", false},     {0xF3, "map.sua", false},
                {0x73, "map.class_d", true},  {0xB2, "map.class_c", true},
                {0xB1, "map.class_b", false}, {0x60, "map.class_x", false},
                {0x25, "map.class_x", false}};
  for (const StyleCase& c : styles) {
    AirspaceRecord r;
    r.kind = c.type >> 4;
    r.classOrType = c.type & 15;
    AirspaceStyle s = AirspaceStyle::Of(r);
    EXPECT_STREQ(s.colourKey, c.key) << int(c.type);
    EXPECT_EQ(s.dashed, c.dashed) << int(c.type);
  }
  // The pairs bracket the steps between widths: the line narrows somewhere between 8 and 15,
  // between 25 and 40, and between 65 and 100.
  std::pair<int, int> widths[] = {{1, 4}, {8, 4}, {15, 3}, {25, 3}, {40, 2}, {65, 2}, {100, 1}};
  for (auto [range, width] : widths) EXPECT_EQ(AirspaceStyle::LineWidth(range), width) << range;
  // The key is the same for both arguments.
  EXPECT_STREQ(AirspaceStyle::LabelBackground(true), "map.background");
  EXPECT_STREQ(AirspaceStyle::LabelBackground(false), "map.background");
}

TEST_F(AirspaceLayerTest, AltitudeFilterWithMargin) {
  // The four airspaces share one outline and differ in their limits, so their labels fall on the
  // same spot. Overlapping labels are all returned, which lets the labels identify what was drawn.
  AirspaceInput high = BoxAirspace(1, -74.5, 40.5, -73.5, 41.5);
  high.lower = 8000, high.upper = 12000;
  AirspaceInput near = high;
  near.id = 2, near.lower = 6500;
  AirspaceInput low = high;
  low.id = 3, low.lower = AirspaceRecord::kSurface, low.upper = 2500;
  AirspaceInput everything = high;
  everything.id = 4, everything.lower = AirspaceRecord::kSurface;
  everything.upper = AirspaceRecord::kUnlimited;
  AirspaceLayer layer = Layer({high, near, low, everything});
  auto drawn = [&](const AirspaceAltitudeFilter& filter) {
    std::vector<std::string> labels;
    for (const AirspaceLabel& l : layer.Draw(projection, page, filter, metrics).labels) {
      labels.push_back(l.text);
    }
    return labels;
  };
  // The argument is the margin in feet, applied above and below the altitude. Until a first
  // altitude arrives the filter lets everything through.
  AirspaceAltitudeFilter filter(2000);
  EXPECT_EQ(drawn(filter).size(), 4u) << "no altitude known yet";
  filter.Update(5000);
  // 5000 with margin 2000 covers 3000 to 7000. The airspace from 8000 starts too high and the one
  // up to 2500 ends too low; 6500 to 12000 reaches into the band.
  EXPECT_EQ(drawn(filter), (std::vector<std::string>{"120\n65", "SFC+"}));
  filter.Update(kNoAltitude);
  EXPECT_EQ(filter.Altitude(), 5000) << "the last known altitude stays";
  EXPECT_EQ(drawn(filter).size(), 2u);
  filter.Update(2000);
  // The band is now 0 to 4000, so the airspace up to 2500 comes in and the one from 6500 drops
  // out.
  EXPECT_EQ(drawn(filter), (std::vector<std::string>{"25\nSFC", "SFC+"}));
  filter.SetMargin(0);
  EXPECT_EQ(drawn(filter).size(), 4u) << "margin 0 filters nothing";
}

TEST_F(AirspaceLayerTest, LabelsSitAtTheEleventhVisiblePointAndAnswerTaps) {
  AirspaceInput many = BoxAirspace(1, -75, 40, -73, 42);
  many.comm = "$TETERBORO";
  std::vector<std::pair<double, double>> points;
  // All fourteen points lie on the page, from (25, 25) to (350, 350), so the label position comes
  // from the limit of eleven and not from running out of points.
  for (int i = 0; i < 14; ++i) points.push_back({41.9 - 0.1 * i, -74.9 + 0.1 * i});
  many.parts = {Part({{42.5, -74.0}}), Part(points)};  // a part off the page counts nothing
  AirspaceInput few = BoxAirspace(2, -75, 40, -73, 42);
  // The points fall at y = 400, 450 and 750. The last is below the page, so the label goes to the
  // second.
  few.parts = {Part({{40.4, -74.0}, {40.2, -74.0}, {39.0, -74.0}})};
  AirspaceLayer layer = Layer({many, few});
  AirspaceDrawing d = layer.Draw(projection, page, noFilter, metrics);
  ASSERT_EQ(d.labels.size(), 2u);
  EXPECT_EQ(d.labelBackgroundKey, "map.background");
  // The eleventh point (i = 10): (41.9 - 1.0, -74.9 + 1.0).
  EXPECT_EQ(d.labels[0].box, (PageRect{275, 275, 275 + 18 + 2, 275 + 20}));
  EXPECT_EQ(d.labels[0].text, "100\n15");
  EXPECT_EQ(d.labels[0].colourKey, "map.class_b");
  // Fewer visible points: the last visible one.
  EXPECT_EQ(d.labels[1].box.left, 250);
  EXPECT_EQ(d.labels[1].box.top, 450);

  // A tap returns the full information text, not the short label. The point (280, 285) lies in the
  // first box, which runs from 275 to 295 both ways.
  EXPECT_EQ(layer.HitLabel(280, 285), layer.Record(0).InfoText());
  EXPECT_THAT(layer.HitLabel(280, 285), ::testing::StartsWith("TWRTETERBORO\r\n\r\nAREA 1\r\n"));
  EXPECT_EQ(layer.HitLabel(255, 455), layer.Record(1).InfoText());
  EXPECT_EQ(layer.HitLabel(10, 10), "");

  // Too few pixels per mile for labels: none, and the old boxes no longer answer.
  AirspaceLayer::Page narrow{120, 500, 25, false};
  d = layer.Draw(projection, narrow, noFilter, metrics);
  EXPECT_TRUE(d.labels.empty());
  EXPECT_EQ(d.labelBackgroundKey, "map.background");
  EXPECT_EQ(layer.HitLabel(280, 285), "");
}

TEST_F(AirspaceLayerTest, ItemsOffThePageAreSkipped) {
  AirspaceLayer layer = Layer({BoxAirspace(1, -74.5, 40.5, -73.5, 41.5)});
  // The box covers x = 125 to 375 in the frame, which an origin of 600 moves to -475 to -225.
  projection.originX = 600;  // the page now lies east of the airspace's box
  AirspaceDrawing d = layer.Draw(projection, page, noFilter, metrics);
  EXPECT_TRUE(d.strokes.empty());
  EXPECT_TRUE(d.labels.empty());
  // An origin of 100 puts the box at 25 to 275, on the page again, without a rebuild.
  projection.originX = 100;
  EXPECT_FALSE(layer.Draw(projection, page, noFilter, metrics).strokes.empty());
}

TEST_F(AirspaceLayerTest, OutlineAcrossThe180DegreeMeridian) {
  const AreaBox pacific{179, -179, -18, -16};
  TestProjection across(pacific, 250);
  files.Add({[] {
    AirspaceInput a = BoxAirspace(9, 179.5, -17.5, -179.5, -16.5);
    a.parts = {Part({{-17, 179.5}, {-17, 179.9}, {-17, -179.9}, {-17, -179.5}})};
    return a;
  }()});
  AirspaceLayer layer;
  layer.Build(files.set, across, {pacific, 25, 500});
  ASSERT_EQ(layer.Count(), 1u);
  // The x values rise steadily through the meridian (225, then 275), so the outline stays one
  // stroke and does not jump across the page.
  EXPECT_EQ(layer.FrameParts(0)[0],
            (std::vector<IntPoint>{{125, 250}, {225, 250}, {275, 250}, {375, 250}}));
  AirspaceDrawing d = layer.Draw(across, page, noFilter, metrics);
  ASSERT_EQ(d.strokes.size(), 1u);
  EXPECT_EQ(d.strokes[0].points.size(), 4u);
}

}  // namespace
}  // namespace kestra

namespace kestra {
namespace {

TEST(AirspaceLayerCancel, AFrameNoLongerNeededLoadsNoOutlines) {
  test::AirspaceFiles files;
  files.Add({test::BoxAirspace(1, -74.5, 40.5, -73.5, 41.5), test::BoxAirspace(2, -74.5, 40.5, -73.5, 41.5)});
  TestProjection projection({-75, -73, 40, 42}, 250);
  // The flag is read through a pointer during Build. Set beforehand, it leaves the layer empty;
  // once cleared, the same layer can be built normally.
  std::atomic<bool> cancel{true};
  AirspaceLayer layer;
  layer.Build(files.set, projection, {{-75, -73, 40, 42}, 25, 500}, &cancel);
  EXPECT_EQ(layer.Count(), 0u);
  cancel = false;
  layer.Build(files.set, projection, {{-75, -73, 40, 42}, 25, 500}, &cancel);
  EXPECT_EQ(layer.Count(), 2u);
}

}  // namespace
}  // namespace kestra
