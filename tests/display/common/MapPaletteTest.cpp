/*
 * Checks how the 256-entry map palette is built from a ColorTable. Low slots take named scheme
 * colours, slots 32 to 254 blend from geo.land to geo.land.max, and 255 is white. Quads then packs
 * the entries into 32-bit values. The palette is built anew after a scheme change.
 */
#include "display/common/MapPalette.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kestra {
namespace {

TEST(MapPaletteTest, FixedSlotsFollowTheColourTable) {
  ColorTable table;
  MapPalette palette = MapPalette::FromColors(table);
  EXPECT_EQ(palette[0], (RgbColor{0, 0, 0}));
  EXPECT_EQ(palette[MapPalette::kBackground], table.GetSchemeColor("map.background"));
  EXPECT_EQ(palette[6], table.GetSchemeColor("map.airport"));
  EXPECT_EQ(palette[14], table.GetSchemeColor("map.runway.heading"));
  EXPECT_EQ(palette[15], table.GetSchemeColor("map.runway"));
  EXPECT_EQ(palette[21], table.GetSchemeColor("geo.water"));
  EXPECT_EQ(palette[27], table.GetSchemeColor("geo.topo.warning"));
  EXPECT_EQ(palette[28], table.GetSchemeColor("geo.topo.danger"));
  EXPECT_EQ(palette[30], table.GetSchemeColor("geo.topo.polbnd"));
  EXPECT_EQ(palette[31], (RgbColor{0, 0, 0})) << "not assigned";
  EXPECT_EQ(palette[255], (RgbColor{255, 255, 255}));

  table.Load("<Night-Flight>", "");
  EXPECT_EQ(MapPalette::FromColors(table)[MapPalette::kBackground], (RgbColor{0, 0, 0}))
      << "a palette built after a reload carries the new scheme";
}

TEST(MapPaletteTest, ElevationRampRunsFromLandToLandMax) {
  ColorTable table;  // geo.land 238,232,170 to geo.land.max 204,102,51
  MapPalette palette = MapPalette::FromColors(table);
  EXPECT_EQ(palette[32], (RgbColor{238, 232, 170}));
  EXPECT_EQ(palette[254], (RgbColor{204, 102, 51}));
  // Entry 32 + 111: 238 - 111 * 34/222 = 221.0; 232 - 111 * 130/222 = 167.0;
  // 170 - 111 * 119/222 = 110.5, which rounds away from zero to 111.
  EXPECT_EQ(palette[143], (RgbColor{221, 167, 111}));
  for (int i = 0; i < MapPalette::kRampSteps; ++i) {
    // The divisor is 254 - 32 = 222. The step is about -0.59, so it needs floating point; integer
    // division would give 0 and a flat ramp.
    double step = (102.0 - 232.0) / 222.0;
    int expected = static_cast<int>(std::lround(232.0 + i * step));
    ASSERT_EQ(palette[32 + i].green, expected) << "entry " << 32 + i;
  }
  // At i = 221 green is 232 - 221 * 130 / 222 = 102.6, so 103; entry 254 holds the exact end
  // colour.
  EXPECT_EQ(palette[253], (RgbColor{204, 103, 52})) << "the ramp stops one step short of land.max";
}

TEST(MapPaletteTest, QuadsAreBlueGreenRedZeroInMemory) {
  ColorTable table;
  std::array<uint32_t, 256> quads = MapPalette::FromColors(table).Quads();
  const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&quads[MapPalette::kWater]);
  // geo.water 102,153,255 on a little-endian machine.
  EXPECT_EQ(quads[MapPalette::kWater], 0x006699FFu);
  EXPECT_EQ(bytes[0], 255);
  EXPECT_EQ(bytes[3], 0);
}

}  // namespace
}  // namespace kestra
