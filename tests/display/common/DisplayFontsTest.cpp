/*
 * Checks the path from stored font settings to pixel heights. FontSettings reads a face and a size
 * class, which selects a base size in points; DisplayFonts turns that into cell heights for a
 * given dpi, and Apply writes changed settings back to the store.
 */
#include "display/common/DisplayFonts.h"

#include <gtest/gtest.h>

#include "display/SettingsFixture.h"

namespace kestra {
namespace {

TEST(DisplayFontsTest, DefaultsAreArialNarrowNormal) {
  test::SettingsFixture settings;
  FontSettings fonts = FontSettings::Read(settings.store);
  EXPECT_EQ(fonts.face, "Arial Narrow");
  EXPECT_EQ(fonts.sizeClass, 0);
  EXPECT_EQ(fonts.BasePoints(), 18);
}

// A size class and dpi with the expected cell heights in pixels.
struct SizeCase {
  int sizeClass;
  int dpi;
  int small, normal, large, fixed;
};

void PrintTo(const SizeCase& c, std::ostream* os) { *os << "class " << c.sizeClass << " at " << c.dpi << " dpi"; }

class DisplayFontSizeTest : public ::testing::TestWithParam<SizeCase> {};

TEST_P(DisplayFontSizeTest, CellHeightsFollowDotsPerInchAndSizeClass) {
  const SizeCase& c = GetParam();
  DisplayFonts fonts(FontSettings{"Liberation Sans Narrow", c.sizeClass}, c.dpi);
  EXPECT_EQ(fonts.Font(DisplayFonts::kSmall).cellHeightPx, c.small);
  EXPECT_EQ(fonts.Font(DisplayFonts::kStatus).cellHeightPx, c.small);
  EXPECT_EQ(fonts.Font(DisplayFonts::kNormal).cellHeightPx, c.normal);
  EXPECT_EQ(fonts.Font(DisplayFonts::kLarge).cellHeightPx, c.large);
  EXPECT_EQ(fonts.Font(DisplayFonts::kTrackBox).cellHeightPx, c.large);
  EXPECT_EQ(fonts.Font(DisplayFonts::kFixed).cellHeightPx, c.fixed);
  EXPECT_EQ(fonts.Font(DisplayFonts::kLarge).face, "Liberation Sans Narrow");
  EXPECT_EQ(fonts.Font(DisplayFonts::kLarge).weight, 700);
}

// Normal is points * dpi / 72, with 14, 18 or 22 points for class -1, 0 or 1; small is 0.8 and
// large 1.2 times that. Both scale from the unrounded height: at 90 dpi, 17.5 * 1.2 gives 21,
// while the rounded 18 would give 22. Fixed stays at 18 points whatever the class.
INSTANTIATE_TEST_SUITE_P(
    Sizes, DisplayFontSizeTest,
    ::testing::Values(SizeCase{0, 96, 19, 24, 29, 24},     // 19.2, 24, 28.8
                      SizeCase{-1, 96, 15, 19, 22, 24},    // 14.93, 18.67, 22.4
                      SizeCase{1, 96, 23, 29, 35, 24},     // 23.47, 29.33, 35.2
                      SizeCase{0, 120, 24, 30, 36, 30},    // exact
                      SizeCase{-1, 90, 14, 18, 21, 23},    // 14.0, 17.5 -> 18, 21.0, 22.5 -> 23
                      SizeCase{7, 96, 19, 24, 29, 24}));   // an unknown class counts as Normal

TEST(DisplayFontsTest, ApplyStoresOnlyWhatChanged) {
  test::SettingsFixture settings;
  // Default settings equal what an empty store reads as, so there is nothing to write. The calls
  // below build on each other, each compared with what the one before stored.
  EXPECT_FALSE(FontSettings::Apply(settings.store, FontSettings{}));
  EXPECT_TRUE(FontSettings::Apply(settings.store, FontSettings{"arial narrow", 0}))
      << "the face is compared with letter case";
  EXPECT_TRUE(FontSettings::Apply(settings.store, FontSettings{"arial narrow", 1}));
  FontSettings stored = FontSettings::Read(settings.store);
  EXPECT_EQ(stored.face, "arial narrow");
  EXPECT_EQ(stored.sizeClass, 1);
  EXPECT_NE(settings.dir.Read("kestra.ini").find("Options:FontSize=1"), std::string::npos);
}

}  // namespace
}  // namespace kestra
