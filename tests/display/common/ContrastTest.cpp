/*
 * Checks the contrast arithmetic first and then uses it to judge the built-in schemes.
 * TextContrasts pairs each text colour of a loaded scheme with its backing, and the ratio must
 * reach kReadableContrast. The night colours also have an upper limit on luminance, so a change to
 * them has to satisfy both bounds.
 */
#include <gtest/gtest.h>

#include "display/common/BuiltInSchemes.h"
#include "display/common/ColorTable.h"
#include "display/common/Contrast.h"
#include "display/common/TextColours.h"

namespace kestra {
namespace {

TEST(Contrast, RatiosOfTheGuidelines) {
  constexpr RgbColor black{0, 0, 0}, white{255, 255, 255};
  // The ratio is (lighter + 0.05) / (darker + 0.05), here 1.05 / 0.05 = 21, and the order of the
  // arguments does not matter.
  EXPECT_NEAR(ContrastRatio(black, white), 21.0, 1e-9);
  EXPECT_NEAR(ContrastRatio(white, black), 21.0, 1e-9);
  EXPECT_NEAR(ContrastRatio(white, white), 1.0, 1e-9);
  EXPECT_NEAR(ContrastRatio(RgbColor{0, 0, 255}, white), 8.59, 0.01);
  EXPECT_NEAR(ContrastRatio(RgbColor{118, 118, 118}, white), 4.54, 0.01);  // the lightest grey that reads on white
  EXPECT_NEAR(RelativeLuminance(RgbColor{255, 0, 0}), 0.2126, 1e-4);
}

TEST(Contrast, ABackingThatReadsIsAlwaysFound) {
  constexpr RgbColor white{255, 255, 255}, black{0, 0, 0};
  EXPECT_EQ(ReadableBacking(RgbColor{204, 0, 0}, white), white);                 // dark red reads on white
  EXPECT_EQ(ReadableBacking(RgbColor{0, 255, 0}, white), black);                 // bright green does not
  EXPECT_EQ(ReadableBacking(RgbColor{40, 40, 40}, RgbColor{0, 0, 90}), white);   // nor dark grey on navy
  // The better of black and white gives at least the square root of 21, about 4.58, for any
  // colour. That is why a backing can be found even when the preferred grey fails.
  for (int v = 0; v < 256; v += 5) {
    for (RgbColor c : {RgbColor{uint8_t(v), 0, 0}, RgbColor{0, uint8_t(v), 0}, RgbColor{uint8_t(v), uint8_t(v), 255}}) {
      EXPECT_GE(ContrastRatio(c, ReadableBacking(c, RgbColor{120, 120, 120})), kReadableContrast);
    }
  }
}

class BuiltInSchemeText : public ::testing::TestWithParam<const char*> {};

TEST_P(BuiltInSchemeText, EveryTextReadsAgainstWhatIsBehindIt) {
  ColorTable table;
  table.Load(GetParam(), "");
  for (const TextContrast& c : TextContrasts(*table.Snapshot()))
    EXPECT_GE(c.ratio, kReadableContrast) << c.pair->where << ": " << c.pair->textKey << " on " << c.pair->backingKey;
}

INSTANTIATE_TEST_SUITE_P(Schemes, BuiltInSchemeText,
                         ::testing::Values(ColorTable::kDefaultSelector, ColorTable::kDefault2Selector,
                                           ColorTable::kNightSelector));

// Text on black needs a luminance of at least 4.5 * 0.05 - 0.05 = 0.175, which leaves a narrow
// band below this limit. The night grey of 121 lies in it at about 0.19.
TEST(BuiltInSchemeText, NothingAtNightIsBrighterThanAFifthOfTheDaysPage) {
  // The day's page is white (relative luminance 1): at night no colour of the scheme exceeds 0.2.
  for (const BuiltInColor& c : BuiltInColors())
    EXPECT_LE(RelativeLuminance(c.night), 0.2) << c.key;
}

}  // namespace
}  // namespace kestra
