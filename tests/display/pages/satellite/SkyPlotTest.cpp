#include "display/pages/satellite/SkyPlot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>


namespace kestra {
namespace {

const SkyFontMetrics kFont{20, 9, 18};

// 640 x 480 uses the 300 x 340 area centred in it.
SkyLayout Vga() { return SkyLayout::Compute(640, 480, kFont); }

const SkyText* FindText(const SkyScene& scene, const std::string& text, int occurrence = 0) {
  for (const SkyText& t : scene.texts)
    if (t.text == text && occurrence-- == 0) return &t;
  return nullptr;
}

int CountText(const SkyScene& scene, const std::string& text) {
  return static_cast<int>(std::count_if(scene.texts.begin(), scene.texts.end(), [&](const SkyText& t) { return t.text == text; }));
}

TEST(SkyLayout, AreaIsLimitedAndCentred) {
  const SkyLayout l = Vga();
  EXPECT_EQ(l.left, 170);
  EXPECT_EQ(l.right, 470);
  EXPECT_EQ(l.top, 70);
  EXPECT_EQ(l.bottom, 410);
  EXPECT_EQ(l.maxBar, 130);  // half the height less two lines
  EXPECT_EQ(l.columnWidth, 25);
  EXPECT_EQ(l.barBottom, 370);
  EXPECT_EQ(l.radius, 75);
  EXPECT_EQ(l.centreX, 320);
  EXPECT_EQ(l.centreY, 163);
  // A small client keeps its own edges.
  const SkyLayout small = SkyLayout::Compute(240, 320, kFont);
  EXPECT_EQ(small.left, 0);
  EXPECT_EQ(small.right, 240);
  EXPECT_EQ(small.bottom, 320);
}

TEST(SkyLayout, PlotPositionsFromAzimuthAndElevation) {
  const SkyLayout l = Vga();
  struct Case {
    int azimuth, elevation;
    SkyPoint at;
  } cases[] = {
      {0, 90, {320, 163}},    // the zenith in the centre
      {123, 90, {320, 163}},
      {90, 0, {395, 163}},    // east on the horizon: the outer circle's right
      {0, 0, {320, 88}},      // north up
      {270, 0, {245, 163}},
      {180, 45, {320, 201}},  // half way out to the south
      {45, 30, {355, 128}},   // 50 px out to the north-east
  };
  for (const Case& c : cases) EXPECT_EQ(l.PlotPosition(c.azimuth, c.elevation), c.at) << c.azimuth << "/" << c.elevation;
}

TEST(SkyScene, EmptyTableShowsTwelveFramesAndNothingOnThePlot) {
  SkyInput input;
  input.connected = "Connected!";
  const SkyScene scene = BuildSkyScene(640, 480, kFont, input);
  ASSERT_EQ(scene.bars.size(), 12u);
  for (const SkyBar& bar : scene.bars) {
    EXPECT_FALSE(bar.filled);
    EXPECT_EQ(bar.box.bottom - bar.box.top, 130);
    EXPECT_EQ(bar.box.right - bar.box.left, 21);
    EXPECT_EQ(bar.colour, sky_colours::kPlot);
  }
  EXPECT_EQ(scene.bars[0].box.left, 172);
  EXPECT_EQ(scene.bars[11].box.left, 172 + 11 * 25);
  // The compass letters, the status line and the differential indicator only.
  EXPECT_EQ(scene.texts.size(), 5u);
  const SkyText* status = FindText(scene, "Connected!");
  ASSERT_NE(status, nullptr);
  EXPECT_EQ(status->colour, sky_colours::kUsedText);
  EXPECT_EQ(status->box.left, 0);
  EXPECT_EQ(status->box.right, 640);  // the whole width, beyond the area
  EXPECT_EQ(status->box.top, 390);
  const SkyText* dgps = FindText(scene, "NO DGPS");
  ASSERT_NE(dgps, nullptr);
  EXPECT_EQ(dgps->colour, sky_colours::kNoDgps);
  EXPECT_EQ(dgps->box.bottom, 370 - 130);
  EXPECT_EQ(dgps->box.right, 470);
}

Satellite Sat(Constellation c, int number, bool used, int snr, int azimuth, int elevation) {
  return {{c, number}, elevation, azimuth, snr, used};
}

TEST(SkyScene, BarsAndNumbersFollowTheSky) {
  SkyInput input;
  input.satellites = {Sat(Constellation::kGps, 7, true, 35, 90, 0), Sat(Constellation::kGps, 12, false, 99, 0, 90),
                      Sat(Constellation::kGps, 31, false, 20, 200, Satellite::kNoElevation),
                      Sat(Constellation::kGps, 5, true, 0, 10, 10)};
  input.differential = true;
  input.status = "Locating Satellites";
  const SkyScene scene = BuildSkyScene(640, 480, kFont, input);
  // "G07" is wider than a column: the numbers take turns on two lines under the bars.
  EXPECT_EQ(scene.layout.labelRows, 2);
  EXPECT_EQ(scene.layout.barBottom, 350);
  EXPECT_EQ(scene.layout.maxBar, 110);
  // Each satellite's bar comes before its column's frame.
  ASSERT_EQ(scene.bars.size(), 16u);
  EXPECT_TRUE(scene.bars[0].filled);
  EXPECT_EQ(scene.bars[0].colour, sky_colours::kUsedBar);
  EXPECT_EQ(scene.bars[0].box.bottom - scene.bars[0].box.top, 55);  // half of 70 is half the bar
  EXPECT_EQ(scene.bars[0].box.bottom, 350);
  EXPECT_EQ(scene.bars[2].colour, sky_colours::kOtherBar);
  EXPECT_EQ(scene.bars[2].box.bottom - scene.bars[2].box.top, 110);  // 99 is clamped to 70: full
  EXPECT_EQ(scene.bars[6].box.bottom - scene.bars[6].box.top, 0);
  // The number under the bar, and beside the satellite's place on the plot.
  EXPECT_EQ(CountText(scene, "G07"), 2);
  const SkyText* under = FindText(scene, "G07", 0);
  EXPECT_EQ(under->colour, sky_colours::kUsedText);
  EXPECT_EQ(under->box.top, 350);
  EXPECT_EQ(FindText(scene, "G12", 0)->box.top, 370) << "the second column's on the second line";
  ASSERT_EQ(scene.markers.size(), 1u + 3u) << "the legend's GPS and three placed satellites";
  EXPECT_EQ(scene.markers[0].colour, sky_colours::kPlot);
  EXPECT_EQ(scene.markers[1].at, (SkyPoint{395, 163}));
  EXPECT_EQ(scene.markers[1].shape, SkyShape::kCircle);
  EXPECT_EQ(scene.markers[1].colour, sky_colours::kUsedText);
  EXPECT_EQ(scene.markers[2].at, (SkyPoint{320, 163}));
  EXPECT_EQ(scene.markers[2].colour, sky_colours::kOtherText);
  // Elevation 91: a bar and a number, no place on the plot.
  EXPECT_EQ(CountText(scene, "G31"), 1);
  EXPECT_EQ(CountText(scene, "GPS"), 1) << "the legend";
  EXPECT_EQ(FindText(scene, "DGPS")->colour, sky_colours::kUsedText);
  EXPECT_EQ(FindText(scene, "Locating Satellites")->colour, sky_colours::kOtherText);
}

bool Overlap(const SkyRect& a, const SkyRect& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// A multi-constellation receiver's sky of 34 satellites, many of them close together: every
// one has its bar and its label, every placed one its system's marker, the legend names each
// system, and no two texts print over each other.
TEST(SkyScene, EverySatelliteOfEverySystemAndNoTextOverAnother) {
  SkyInput input;
  using C = Constellation;
  const C systems[] = {C::kGps, C::kGlonass, C::kGalileo, C::kBeidou, C::kSbas};
  for (int i = 0; i < 34; ++i) {
    const C c = systems[i % 5];
    // Clusters of three satellites a degree or two apart.
    input.satellites.push_back(Sat(c, c == C::kSbas ? 120 + i : i + 1, i % 3 == 0, 20 + i, (i / 3) * 33 % 360, 20 + (i % 3) * 2));
  }
  std::sort(input.satellites.begin(), input.satellites.end(), [](const Satellite& a, const Satellite& b) {
    return a.id.constellation != b.id.constellation ? a.id.constellation < b.id.constellation : a.id.number < b.id.number;
  });
  for (int width : {1024, 1280, 1920}) {
    const SkyScene scene = BuildSkyScene(width, 600, kFont, input);
    EXPECT_EQ(scene.layout.columns, 34);
    EXPECT_GT(scene.layout.right - scene.layout.left, 300) << "wider for the columns";
    size_t filled = 0;
    for (const SkyBar& bar : scene.bars) filled += bar.filled;
    EXPECT_EQ(filled, 34u);
    for (const Satellite& s : input.satellites) EXPECT_GE(CountText(scene, SatelliteLabel(s.id)), 1) << SatelliteLabel(s.id);
    EXPECT_EQ(scene.markers.size(), 34u + 5u);
    for (const char* name : {"GPS", "GLONASS", "Galileo", "BeiDou", "SBAS"}) EXPECT_EQ(CountText(scene, name), 1) << name;
    for (size_t i = 0; i < scene.texts.size(); ++i) {
      if (i == scene.statusIndex) continue;
      for (size_t j = i + 1; j < scene.texts.size(); ++j) {
        if (j == scene.statusIndex) continue;
        EXPECT_FALSE(Overlap(scene.texts[i].box, scene.texts[j].box))
            << width << ": " << scene.texts[i].text << " over " << scene.texts[j].text;
      }
    }
  }
  EXPECT_EQ(SatelliteLabel({C::kGlonass, 5}), "R05");
  EXPECT_EQ(SatelliteLabel({C::kSbas, 133}), "S133");
  EXPECT_EQ(SatelliteLabel({C::kBeidou, 2}), "C02");
}

TEST(SkyScene, MultiLineStatusStartsAtTheBarsBottom) {
  SkyInput input;
  input.status = "No Gps Rcvr Activity\nCOM1";
  const SkyScene scene = BuildSkyScene(640, 480, kFont, input);
  const SkyText* status = FindText(scene, input.status);
  ASSERT_NE(status, nullptr);
  EXPECT_FALSE(status->singleLine);
  EXPECT_EQ(status->box.top, 370);
  EXPECT_EQ(&scene.texts[scene.statusIndex], status);
}

TEST(SkyScene, EveryLineOfAStatusHasItsRoom) {
  // A port's error of three lines, on a page just high enough for the plot: the box reaches
  // below the area rather than cutting the last lines off.
  SkyInput input;
  input.status = "COM1 4800\nPort already open!\n/dev/ttyS0 is in use by another program";
  const SkyScene scene = BuildSkyScene(1024, 560, kFont, input);
  const SkyText& status = scene.texts[scene.statusIndex];
  EXPECT_EQ(status.text, input.status);
  EXPECT_GE(status.box.bottom - status.box.top, 4 * kFont.textHeight);
}

TEST(SkyScene, TooLowForBarsLeavesThemOut) {
  SkyInput input;
  input.satellites = {Sat(Constellation::kGps, 7, true, 35, 90, 45)};
  const SkyScene scene = BuildSkyScene(400, 60, kFont, input);
  EXPECT_EQ(scene.layout.maxBar, 0);
  EXPECT_EQ(scene.layout.rowHeight, 5);
  EXPECT_TRUE(scene.bars.empty());
  EXPECT_GE(CountText(scene, "G07"), 1);
}

TEST(SkyScene, CirclesAreClosedFromTheTopClockwise) {
  const SkyScene scene = BuildSkyScene(640, 480, kFont, SkyInput{});
  ASSERT_EQ(scene.outerCircle.size(), 361u);
  EXPECT_EQ(scene.outerCircle.front(), (SkyPoint{320, 88}));
  EXPECT_EQ(scene.outerCircle[90], (SkyPoint{395, 163}));  // a quarter on: east
  EXPECT_EQ(scene.outerCircle.back(), scene.outerCircle.front());
  EXPECT_EQ(scene.innerCircle.front(), (SkyPoint{320, 126}));
  EXPECT_EQ(scene.cross[0], (SkyPoint{243, 163}));
  EXPECT_EQ(scene.cross[3], (SkyPoint{320, 240}));
}

}  // namespace
}  // namespace kestra
