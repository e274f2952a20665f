/*
 * Checks how an elevation becomes a colour and how terrain near or above the aircraft's altitude
 * is coloured. The highest elevation fixes a step in feet, and the step turns an elevation into
 * one of 223 ramp positions. TerrainPalettes keeps an absolute palette and derives a relative one
 * from it, replacing ramp entries with the warning and danger colours, and rebuilds that only when
 * it has to. RelativeAltitude supplies the altitude, or INT_MIN when absolute colours should be
 * used.
 */
#include <gtest/gtest.h>

#include <climits>

#include "terrain/MapLabelText.h"
#include "terrain/RelativeAltitude.h"
#include "terrain/TerrainPalettes.h"

namespace kestra {
namespace {

constexpr Rgb kWarning{255, 128, 0};
constexpr Rgb kDanger{255, 0, 0};

Palette Base() {
  std::array<Rgb, 256> colours;
  // Each entry is different, and the blue of 7 keeps it apart from the warning and danger colours,
  // whose blue is 0. Ramp can therefore tell the three cases apart with certainty.
  for (int i = 0; i < 256; ++i) colours[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), 7};
  return MakePalette(colours);
}

// What each ramp step 0..222 shows: 'a' absolute, 'w' warning, 'd' danger.
std::string Ramp(const Palette& p) {
  Palette base = Base();
  std::string s;
  for (int i = kRampFirstEntry; i <= kRampLastEntry; ++i) {
    // A question mark stands for a colour that is none of the three and makes the comparison fail
    // visibly.
    s += p[i] == base[i] ? 'a' : p[i] == ToQuad(kWarning) ? 'w' : p[i] == ToQuad(kDanger) ? 'd' : '?';
  }
  return s;
}

TEST(TerrainPalette, RampIndexAndStep) {
  // The step is the highest elevation divided by the 223 positions, rounded down: 6690 / 223 = 30,
  // while 222 gives 0.
  EXPECT_EQ(RampStep(6690), 30);
  EXPECT_EQ(RampStep(222), 0);
  EXPECT_EQ(RampStep(0), 0);
  // 6690 / 30 would be 223, so the index is held at 222, and negative elevations are held at 0.
  // With a step of 0 the elevation itself is the index, within the same limits.
  struct Case {
    int elevation;
    int step;
    int index;
  } cases[] = {{0, 30, 0},   {-100, 30, 0}, {6000, 30, 200}, {6690, 30, 222}, {20000, 30, 222},
               {150, 0, 150}, {500, 0, 222}, {-5, 0, 0}};
  for (const Case& c : cases) EXPECT_EQ(RampIndex(c.elevation, c.step), c.index) << c.elevation << "/" << c.step;
}

TEST(TerrainPalette, RampColourIsTheGreyOfThePixelValue) {
  RampColour colour(6690);
  // 3000 / 30 is position 100, and the ramp starts at palette entry 32, which gives grey 132. The
  // repeated call must give the same answer.
  EXPECT_EQ(colour(3000), (Rgb{132, 132, 132}));
  EXPECT_EQ(colour(3000), (Rgb{132, 132, 132}));
  EXPECT_EQ(colour(-50), (Rgb{32, 32, 32}));
  EXPECT_EQ(colour(99999), (Rgb{254, 254, 254}));
  RampColour flat(100);  // below 223 ft: no division by zero
  EXPECT_EQ(flat(60), (Rgb{92, 92, 92}));
  // The quad stores blue, green and red in that order, followed by a zero.
  EXPECT_EQ(ToQuad({1, 2, 3}), (RgbQuad{3, 2, 1, 0}));
}

TEST(TerrainPalette, RelativeBandsBelowTheAircraft) {
  TerrainPalettes palettes(Base(), 6690, kWarning, kDanger);
  ASSERT_EQ(palettes.Step(), 30);
  const Palette& p = palettes.GetTerrainPalette(3000);
  // Warning starts 1000 ft below the aircraft and danger 500 ft below: 2000 / 30 = 66 and 2500 /
  // 30 = 83, rounded down. Danger continues to the top of the ramp.
  EXPECT_EQ(Ramp(p), std::string(66, 'a') + std::string(83 - 66, 'w') + std::string(223 - 83, 'd'));
  for (int i : {0, 31, 255}) EXPECT_EQ(p[i], Base()[i]) << "entries outside the ramp stay";

  EXPECT_EQ(Ramp(palettes.GetTerrainPalette(400)), std::string(223, 'd')) << "both bands start at 0";
  // 6000 / 30 = 200 and 6500 / 30 = 216, which leaves 7 positions for danger. At 20000 ft both
  // bands start beyond the ramp.
  EXPECT_EQ(Ramp(palettes.GetTerrainPalette(7000)), std::string(200, 'a') + std::string(16, 'w') + std::string(7, 'd'));
  EXPECT_EQ(Ramp(palettes.GetTerrainPalette(20000)), std::string(223, 'a'));
}

TEST(TerrainPalette, AbsoluteWhenRelativeColouringDoesNotApply) {
  TerrainPalettes palettes(Base(), 6690, kWarning, kDanger);
  // INT_MIN is the marker for no relative altitude, as RelativeAltitude returns it.
  EXPECT_EQ(Ramp(palettes.GetTerrainPalette(INT_MIN)), std::string(223, 'a'));
  EXPECT_EQ(Ramp(palettes.GetTerrainPalette(3000, false)), std::string(223, 'a')) << "no base-map layer";
  TerrainPalettes low(Base(), 222, kWarning, kDanger);
  EXPECT_EQ(Ramp(low.GetTerrainPalette(100)), std::string(223, 'a')) << "below 223 ft";
  EXPECT_EQ(low.RelativeBuilds(), 0);
  TerrainPalettes extreme(Base(), 6690, kWarning, kDanger);
  // One above the marker counts as a real altitude. Subtracting 1000 from it in an int would
  // overflow, and a wrapped result would lose the danger colour.
  EXPECT_EQ(Ramp(extreme.GetTerrainPalette(INT_MIN + 1)), std::string(223, 'd')) << "no overflow";
}

TEST(TerrainPalette, RebuiltOnlyWhenTheAltitudeChangesStep) {
  TerrainPalettes palettes(Base(), 6690, kWarning, kDanger);
  palettes.GetTerrainPalette(3000);
  // 3000 and 3029 both fall in step 100, and 3030 begins step 101.
  palettes.GetTerrainPalette(3029);
  EXPECT_EQ(palettes.RelativeBuilds(), 1) << "a climb within one step";
  palettes.GetTerrainPalette(3030);
  EXPECT_EQ(palettes.RelativeBuilds(), 2);
  // The altitude stays the same, so only the new base colours can cause the third build.
  palettes.SetAbsolute(Base());
  palettes.GetTerrainPalette(3030);
  EXPECT_EQ(palettes.RelativeBuilds(), 3) << "a new absolute palette makes the relative one stale";
}

TEST(TerrainPalette, RelativeAltitude) {
  // Below half the approach speed the aircraft counts as taxiing and gets absolute colours. For 65
  // the limit is 32.5, which itself counts as flying; for 50 it is 25, so a speed of 30 is enough.
  // A speed of 1000 means unknown and is treated as flying.
  struct Case {
    const char* name;
    RelativeAltitudeInputs in;
    int expected;
  } cases[] = {
      {"relative, flying", {false, 1, 120, 65, 4500}, 4500},
      {"absolute mode", {false, 0, 120, 65, 4500}, INT_MIN},
      {"edit mode", {true, 1, 120, 65, 4500}, INT_MIN},
      {"taxiing", {false, 1, 30, 65, 4500}, INT_MIN},
      {"exactly half the approach speed", {false, 1, 32.5, 65, 4500}, 4500},
      {"speed unknown", {false, 1, 1000, 65, 4500}, 4500},
      {"approach setting unset counts as 65", {false, 1, 32, 0, 4500}, INT_MIN},
      {"approach setting 1000 counts as 65", {false, 1, 40, 1000, 4500}, 4500},
      {"slow aircraft's own approach speed", {false, 1, 30, 50, 4500}, 4500},
  };
  for (const Case& c : cases) EXPECT_EQ(RelativeAltitude(c.in), c.expected) << c.name;
}

TEST(TerrainPalette, ElevationAndRoadLabels) {
  EXPECT_EQ(ElevationLabelText(1000, false), "1000 msl");
  // Metres are rounded to the nearest whole number: 304.8 becomes 305 and -1.524 becomes -2.
  EXPECT_EQ(ElevationLabelText(1000, true), "305 msl");
  EXPECT_EQ(ElevationLabelText(-5, true), "-2 msl");
  EXPECT_EQ(SplitLabel("I-80|US-46"), (std::pair<std::string, std::string>{"I-80", "US-46"}));
  // Without a bar the whole text is the first name and the second is empty.
  EXPECT_EQ(SplitLabel("Newark"), (std::pair<std::string, std::string>{"Newark", ""}));
}

}  // namespace
}  // namespace kestra
