#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Units.h"
#include "display/overlays/AirportDiagram.h"
#include "display/overlays/DmeLabels.h"
#include "display/overlays/InfoBox.h"
#include "display/overlays/OverlayGeometry.h"
#include "navdb/AirportRecord.h"
#include "navdb/NdbRecord.h"
#include "navdb/VorRecord.h"

namespace kestra {
namespace {

TEST(AircraftSymbolTest, SizeFollowsTheRange) {
  struct Case {
    int range, pen, size;
  };
  // About 40 px across at every range: found at a glance.
  const Case cases[] = {{1, 8, 24}, {4, 7, 22}, {8, 6, 20}, {15, 5, 18}, {25, 5, 16}, {250, 5, 16}};
  for (const Case& c : cases) {
    int pen = 0, size = 0;
    AircraftSize(c.range, pen, size);
    EXPECT_EQ(pen, c.pen) << c.range;
    EXPECT_EQ(size, c.size) << c.range;
  }
  // At 192 dots per inch everything doubles.
  EXPECT_EQ(AircraftSymbol({0, 0}, 1, 192, false, 0, false).penWidth, 16);
}

TEST(AircraftSymbolTest, StandsAtTheAircraftsPlaceOnTrackUpAndNorthUpPages) {
  const IntPoint p{640, 430};
  // Track up, 1 nm: wings 24 px each way, tail 36 px below, fuselage from 18 px above.
  const AircraftFigure up = AircraftSymbol(p, 1, 96, false, 123, false);
  ASSERT_EQ(up.strokes.size(), 3u);
  EXPECT_EQ(up.strokes[0], (Segment{{616, 430}, {664, 430}}));
  EXPECT_EQ(up.strokes[1], (Segment{{628, 466}, {652, 466}}));
  EXPECT_EQ(up.strokes[2], (Segment{{640, 412}, {640, 466}}));
  // What the map's labels keep clear of: the strokes and their pen.
  EXPECT_EQ(FigureBox(up), (PixelRect{616 - 11, 412 - 11, 664 + 12, 466 + 12}));
  // During an approach: wings and a short nose only.
  const AircraftFigure approach = AircraftSymbol(p, 1, 96, false, 0, true);
  ASSERT_EQ(approach.strokes.size(), 2u);
  EXPECT_EQ(approach.strokes[1], (Segment{{640, 418}, p}));
  // North up, flying east: the fuselage lies across the page, the nose to the right.
  const AircraftFigure east = AircraftSymbol(p, 1, 96, true, 90, false);
  ASSERT_EQ(east.strokes.size(), 3u);
  const Segment fuselage = east.strokes[2];
  EXPECT_EQ(fuselage.from.y, p.y);
  EXPECT_EQ(fuselage.to.y, p.y);
  EXPECT_GT(fuselage.from.x, p.x);  // the nose
  EXPECT_LT(fuselage.to.x, p.x);    // the tail
  EXPECT_EQ(east.strokes[0].from.x, p.x);  // the wings run north-south
  // North up, flying north: the track-up figure.
  const AircraftFigure north = AircraftSymbol(p, 1, 96, true, 0, false);
  EXPECT_EQ(north.strokes[2], up.strokes[2]);
}

TEST(NorthArrowTest, PointsToTrueNorthFromTheTopRightCorner) {
  const NorthArrow straight = NorthArrowAt(1000, 0);
  EXPECT_EQ(straight.line.to, (IntPoint{970, 30}));
  EXPECT_EQ(straight.triangle[0], (IntPoint{970, 5}));
  EXPECT_EQ(straight.triangle[1], (IntPoint{975, 20}));
  // True north at magnetic 350: magnetic north lies 10 degrees east, right of up.
  const NorthArrow turned = NorthArrowAt(1000, 350);
  EXPECT_EQ(turned.triangle[0], (IntPoint{974, 5}));
}

constexpr InfoBoxMetrics kMetrics{10, 20, 14, 60, 14};

TEST(InfoBoxTest, PlacedBesideTheLabelAndMovedInsideNearTheEdges) {
  struct Case {
    IntPoint label;
    int nameWidth;
    PixelRect box;
  };
  const Case cases[] = {
      {{100, 100}, 50, {106, 96, 230, 162}},     // 12 W wide, two lines and a button row
      {{100, 100}, 200, {106, 96, 310, 162}},    // a long name widens it
      {{950, 100}, 50, {876, 96, 1000, 162}},    // at the right edge it moves left
      {{100, 590}, 50, {106, 534, 230, 600}},    // at the bottom it moves up
      {{990, 595}, 50, {876, 534, 1000, 600}},   // in the corner both
  };
  for (const Case& c : cases) {
    const InfoBoxLayout l = InfoBox::Layout(c.label, c.nameWidth, kMetrics, 1000, 600, false, false);
    EXPECT_EQ(l.box, c.box) << c.label.x << "," << c.label.y;
    EXPECT_EQ(l.action.left, l.box.left + 2);
    EXPECT_EQ(l.action.top, l.box.top + 2 + 2 * 20 - 2);
  }
}

TEST(InfoBoxTest, ButtonsAndTheirHits) {
  const InfoBoxLayout airport = InfoBox::Layout({100, 100}, 50, kMetrics, 1000, 600, false, true);
  EXPECT_EQ(airport.action, (PixelRect{108, 136, 132, 160}));
  EXPECT_EQ(airport.info, (PixelRect{135, 136, 159, 160}));
  EXPECT_EQ(airport.diagram, (PixelRect{162, 136, 210, 160}));
  EXPECT_EQ(airport.dme.right, 229);
  EXPECT_EQ(airport.dme.bottom, 161);
  struct Hit {
    int x, y;
    InfoBoxHit hit;
  };
  const Hit hits[] = {{110, 140, InfoBoxHit::kAction}, {140, 140, InfoBoxHit::kInfo}, {200, 140, InfoBoxHit::kDiagram},
                      {225, 158, InfoBoxHit::kDme},    {150, 110, InfoBoxHit::kBox},  {300, 140, InfoBoxHit::kOutside}};
  for (const Hit& h : hits) EXPECT_EQ(InfoBox::HitTest(airport, h.x, h.y), h.hit) << h.x << "," << h.y;

  // A VOR: only D and the DME button. In edit mode an airport has + (or -) and I, no DME.
  const InfoBoxLayout vor = InfoBox::Layout({100, 100}, 50, kMetrics, 1000, 600, false, false);
  EXPECT_EQ(vor.info.Width(), 0);
  EXPECT_EQ(InfoBox::HitTest(vor, 140, 140), InfoBoxHit::kBox);
  const InfoBoxLayout edit = InfoBox::Layout({100, 100}, 50, kMetrics, 1000, 600, true, true);
  EXPECT_GT(edit.info.Width(), 0);
  EXPECT_EQ(edit.diagram.Width(), 0);
  EXPECT_EQ(edit.dme.Width(), 0);
}

TEST(InfoBoxTest, NamesIdentifiersAndMorse) {
  VorRecord vor;
  vor.SetKey("v.HFD");
  vor.SetName("HARTFORD");
  EXPECT_EQ(InfoBox::NameText(vor), "HARTFORD");
  EXPECT_TRUE(InfoBox::ShowsIdentifier(vor));
  // H .... F ..-. D -.. : three rows 7 px apart.
  const auto strokes = InfoBox::MorseStrokes(vor, 10, 20);
  ASSERT_EQ(strokes.size(), 11u);
  EXPECT_EQ(strokes[0], (Segment{{10, 20}, {12, 20}}));
  EXPECT_EQ(strokes[3], (Segment{{28, 20}, {30, 20}}));
  EXPECT_EQ(strokes[6], (Segment{{22, 27}, {28, 27}}));  // F's dash after two dots
  EXPECT_EQ(strokes[8], (Segment{{10, 34}, {16, 34}}));  // D starts with a dash
  EXPECT_EQ(strokes[9].from.x, 20);

  NdbRecord ndb;
  ndb.SetKey("n.X1");
  EXPECT_TRUE(InfoBox::MorseStrokes(ndb, 0, 0).empty());  // a digit has no code here

  AirportRecord airport;
  airport.SetKey("a.KHPN");
  airport.SetName("WESTCHESTER");
  airport.flags = kAirportUserEntry;
  EXPECT_EQ(InfoBox::NameText(airport), "*WESTCHESTER");
  EXPECT_FALSE(InfoBox::ShowsIdentifier(airport));
  EXPECT_TRUE(InfoBox::MorseStrokes(airport, 0, 0).empty());
}

TEST(DmeLabelsTest, TextsPlacesAndClicks) {
  constexpr DistanceUnit kNm = DistanceUnit::kNauticalMiles;
  bool radial = true;
  EXPECT_EQ(DmeLabels::KeyOf("a.KHPN", radial), "a.KHPN");
  EXPECT_FALSE(radial);
  EXPECT_EQ(DmeLabels::KeyOf("v.HFD@", radial), "v.HFD");
  EXPECT_TRUE(radial);
  EXPECT_EQ(DmeLabels::Text("KHPN", false, 12.34, 0, kNm), "KHPN 12.3");
  EXPECT_EQ(DmeLabels::Text("HFD", true, 0, 45.4, kNm), "HFD 045");
  EXPECT_EQ(DmeLabels::Text("HFD", true, 0, 0.2, kNm), "HFD 360");  // north reads 360
  EXPECT_EQ(DmeLabels::Text("KHPN", false, 10, 0, DistanceUnit::kKilometres), "KHPN 18.5");

  // Two labels stack upward from the bottom-right corner.
  EXPECT_EQ(DmeLabels::DrawRect(0, 60, 20, 1000, 600), (PixelRect{937, 560, 997, 580}));
  EXPECT_EQ(DmeLabels::DrawRect(1, 60, 20, 1000, 600), (PixelRect{937, 538, 997, 558}));
  EXPECT_EQ(DmeLabels::ClickRect(1, 20, 1000, 600), (PixelRect{917, 538, 997, 558}));

  std::vector<std::string> list{"a.KHPN", "v.HFD@"};
  DmeLabels::Toggle(list, 0);
  EXPECT_EQ(list, (std::vector<std::string>{"a.KHPN@", "v.HFD@"}));
  DmeLabels::Toggle(list, 1);
  EXPECT_EQ(list, (std::vector<std::string>{"a.KHPN@"}));
  DmeLabels::Toggle(list, 5);  // no such label
  EXPECT_EQ(list.size(), 1u);
}

// Text of `n` characters is 8n wide; each line 16 high.
void Measure(const std::string& text, int& width, int& height) {
  int lines = 1;
  size_t longest = 0, current = 0;
  for (char c : text) {
    if (c == '\n') {
      ++lines;
      current = 0;
    } else {
      longest = std::max(longest, ++current);
    }
  }
  width = static_cast<int>(longest) * 8;
  height = lines * 16;
}

RunwayRecord Runway(const char* low, const char* high, bool lowKnown, bool highKnown) {
  RunwayRecord r;
  r.lowEndIdent = low;
  r.highEndIdent = high;
  if (lowKnown) {
    r.lowEndPos = GeoPoint(0.7, -1.3);
    r.lowEndHeading = 160;
  }
  if (highKnown) {
    r.highEndPos = GeoPoint(0.7001, -1.3);
    r.highEndHeading = 340;
  }
  return r;
}

TEST(AirportDiagramTest, RunwayEndsInTwoColumnsAboveTheTitle) {
  AirportDetails details;
  details.runways = {Runway("16", "34", true, true), Runway("11", "29", true, false), Runway("2", "20", false, false)};
  AirportDiagram diagram("a.KHPN", details, 439);
  EXPECT_EQ(diagram.Title(), "439 msl");
  EXPECT_EQ(diagram.Labels(), (std::vector<std::string>{"+16", "+34", "+11", "-29", "-2", "-20"}));
  diagram.Layout(Measure, 5, 600);
  EXPECT_EQ(diagram.TitleRect(), (PixelRect{5, 579, 61, 595}));
  const auto& r = diagram.LabelRects();
  // Rows of 16 + 5 px stacking upward to 5 px above the title; the second column right of the
  // widest first-column label.
  EXPECT_EQ(r[0], (PixelRect{5, 579 - 3 * 21, 21, 579 - 3 * 21 + 16}));
  EXPECT_EQ(r[1].left, 16 + 10);
  EXPECT_EQ(r[1].top, r[0].top);
  EXPECT_EQ(r[4].top, 579 - 21);
  EXPECT_EQ(r[4].Width(), 8);  // "2" without its mark

  EXPECT_TRUE(diagram.HitTest(r[3].left + 1, r[3].top + 1));
  EXPECT_EQ(diagram.ClickedLabel(), "-29");
  EXPECT_EQ(AirportDiagram::EndName(diagram.ClickedLabel()), "29");
  EXPECT_FALSE(AirportDiagram::HasExtension(diagram.ClickedLabel()));
  EXPECT_FALSE(diagram.HitTest(500, 300));
  EXPECT_EQ(diagram.ClickedLabel(), "");
  EXPECT_TRUE(diagram.TitleHit(10, 590));
}

TEST(AirportDiagramTest, TenEndsAtMostAndNoTitleWithoutElevation) {
  AirportDetails details;
  for (int i = 0; i < 6; ++i) details.runways.push_back(Runway("1", "19", true, true));
  AirportDiagram diagram("a.KXYZ", details, kNoAltitude);
  EXPECT_EQ(diagram.Labels().size(), 10u);
  EXPECT_EQ(diagram.Title(), "");
  diagram.Layout(Measure, 5, 500);
  EXPECT_EQ(diagram.LabelRects()[8].top, 500 - 21);  // the lowest row stands on the page bottom
  EXPECT_FALSE(diagram.TitleHit(10, 495));
}

}  // namespace
}  // namespace kestra
