/*
 * Checks the two text labels laid over a page: messages that stack and expire, and hints that
 * appear once per run. Time passes for a label only through Tick(), so the tests count ticks
 * instead of waiting. Placement is tested apart from display, through functions that take sizes
 * and return a box. For hints these also move or wrap the text to keep it off the message label
 * and the page's controls.
 */
#include <gtest/gtest.h>

#include "display/shell/HintLabel.h"
#include "display/shell/MessageLabel.h"

namespace kestra {
namespace {

TEST(MessageLabelTest, AppendedMessagesStackAndVanishThreeSecondsAfterTheLast) {
  MessageLabel label;
  label.Show("Map Page", true);
  // These four ticks must not count against the second message. If Show() did not restart the
  // countdown, the label would be gone before the check for Visible() below.
  for (int i = 0; i < 4; ++i) label.Tick();
  label.Show("HSI Page", true);
  EXPECT_EQ(label.Text(), "Map Page\nHSI Page");
  for (int i = 0; i < MessageLabel::kShowTicks - 1; ++i) label.Tick();
  EXPECT_TRUE(label.Visible());
  label.Tick();
  EXPECT_FALSE(label.Visible());
  EXPECT_EQ(label.Text(), "");
  // Expiry also emptied the text, so appending starts afresh, without the old lines or a leading
  // line break.
  label.Show("Alone", true);
  EXPECT_EQ(label.Text(), "Alone");
  label.Show("Replaced", false);
  EXPECT_EQ(label.Text(), "Replaced");
  // The 100 x 20 text gains 10 px in width and 2 in height, and the box ends at 563 + 22 = 585, 15
  // px above the bottom. A toast gains 8 px in width instead of 10.
  EXPECT_EQ(label.Place(100, 20, 600), (LabelBox{3, 563, 110, 22}));
  label.ShowToast("AIRPORT OFF");
  EXPECT_EQ(label.Place(100, 20, 600).width, 108);
}

// The result has three states: true hides the approach display, false shows it, and nullopt means
// the toast has no say in it. The match is case-sensitive.
TEST(MessageLabelTest, AirportToastsSwitchTheApproachDisplay) {
  EXPECT_EQ(MessageLabel::ApproachHiddenByToast("AIRPORT OFF"), true);
  EXPECT_EQ(MessageLabel::ApproachHiddenByToast("AIRPORT ON"), false);
  EXPECT_EQ(MessageLabel::ApproachHiddenByToast("VOR OFF"), std::nullopt);
  EXPECT_EQ(MessageLabel::ApproachHiddenByToast("airport off"), std::nullopt);
}

class HintLabelTest : public ::testing::Test {
 protected:
  // The label gets its texts from a function, so these tests do not depend on the string table.
  HintLabel hints{[](int id) { return id == 61399 ? std::string() : "hint " + std::to_string(id); }};
};

TEST_F(HintLabelTest, EachHintAppearsOncePerRunForTenSeconds) {
  EXPECT_TRUE(hints.Show(61340));
  EXPECT_EQ(hints.Text(), "hint 61340");
  for (int i = 0; i < HintLabel::kShowTicks - 1; ++i) hints.Tick();
  EXPECT_TRUE(hints.Visible());
  hints.Tick();
  EXPECT_FALSE(hints.Visible());
  EXPECT_FALSE(hints.Show(61340));
  // A lower number than the last hint, but that one has expired, so the ranking does not hold it
  // back.
  EXPECT_TRUE(hints.Show(61338));
  hints.Hide();
  EXPECT_FALSE(hints.Show(61338)) << "a hint closed by a click is not shown again";
}

TEST_F(HintLabelTest, LowerNumberNeverReplacesAVisibleHigherOne) {
  EXPECT_TRUE(hints.Show(61352));
  EXPECT_FALSE(hints.Show(61340));
  EXPECT_EQ(hints.Id(), 61352);
  // A higher number takes over at once, with no need to hide the visible hint first.
  EXPECT_TRUE(hints.Show(61357));
  EXPECT_EQ(hints.Id(), 61357);
  hints.Hide();
  EXPECT_TRUE(hints.Show(61340)) << "its bit was not used up by the refusal";
}

TEST_F(HintLabelTest, OtherHintsShareOneBitAndEmptyTextsShowNothing) {
  EXPECT_TRUE(hints.Show(61300));
  hints.Hide();
  EXPECT_FALSE(hints.Show(61301)) << "all other hints share one bit";
  HintLabel fresh{[](int) { return std::string(); }};
  EXPECT_FALSE(fresh.Show(61340));
  EXPECT_FALSE(fresh.Visible());
}

TEST(HintTextsTest, TheViewsHintsHaveTextsInTheStringTable) {
  // Built without a function, the label looks its texts up in the string table.
  HintLabel fromTable;
  for (int id : {strings::kHintLoadAcknowledged, strings::kHintMapPage, strings::kHintEditMode,
                 strings::kHintDisclaimerAccepted, strings::kHintFlightPlanPage, strings::kHintNearestPage}) {
    EXPECT_TRUE(fromTable.Show(id)) << id;
    // Without this a visible hint would refuse a later one with a lower number.
    fromTable.Hide();
  }
}

TEST_F(HintLabelTest, AHintGoesWhenItsSituationEnds) {
  using S = HintLabel::Situation;
  const struct {
    int id;
    S situation;
    bool stays;
  } cases[] = {
      {strings::kHintDisclaimerAccepted, S{.loading = true}, true},
      {strings::kHintDisclaimerAccepted, S{.mapPage = true}, false},  // loading is over
      {strings::kHintEditMode, S{.editMode = true, .mapPage = true}, true},
      {strings::kHintEditMode, S{.mapPage = true}, false},
      {strings::kHintMapPage, S{.mapPage = true}, true},
      {strings::kHintMapPage, S{.editMode = true, .mapPage = true}, false},
      {strings::kHintMapPage, S{.flightPlanPage = true}, false},
      {strings::kHintFlightPlanPage, S{.flightPlanPage = true}, true},
      {strings::kHintFlightPlanPage, S{.mapPage = true}, false},
      {strings::kHintNearestPage, S{.flightPlanPage = true}, false},
      {strings::kHintLoadAcknowledged, S{.flightPlanPage = true}, true},  // general advice
  };
  for (const auto& c : cases) {
    // A new label for each case, because ids repeat in the table and a label shows a given hint
    // once.
    HintLabel fresh{[](int id) { return "hint " + std::to_string(id); }};
    ASSERT_TRUE(fresh.Show(c.id));
    // Follow() returns true when it has closed the hint, hence the negation.
    EXPECT_EQ(fresh.Follow(c.situation), !c.stays) << c.id;
    EXPECT_EQ(fresh.Visible(), c.stays) << c.id;
  }
}

TEST(HintPlacementTest, AHintNeverCoversTheMessageLabel) {
  // Covers x 3 to 303 and y 560 to 580. A hint starting at x 320 therefore stays put although its
  // rows overlap the message's.
  const LabelBox message{3, 560, 300, 20};
  // Overlapping: moved up to end 2 px above the message.
  EXPECT_EQ(HintLabel::ClearOf({5, 554, 400, 20}, message), (LabelBox{5, 538, 400, 20}));
  // Clear of it already: left where it is.
  EXPECT_EQ(HintLabel::ClearOf({5, 500, 400, 20}, message), (LabelBox{5, 500, 400, 20}));
  EXPECT_EQ(HintLabel::ClearOf({320, 554, 100, 20}, message), (LabelBox{320, 554, 100, 20}));
}

TEST(HintPlacementTest, AHintStaysClearOfControlsAndInstruments) {
  // A text 600 px wide in one line of 18 px; in a width limit below that it wraps, each line
  // 18 px high.
  const HintLabel::Measure measure = [](int limit) {
    // Rounds up, so a partly filled last line counts: a limit of 250 gives 849 / 250 = 3 lines.
    const int lines = (600 + limit - 1) / limit;
    return std::pair<int, int>{std::min(600, limit), 18 * lines};
  };
  // Nothing in the way: the bottom left, as ever.
  EXPECT_EQ(HintLabel::PlaceClear(1024, 600, {}, measure), (LabelBox{5, 554, 602, 20}));
  // A RESET button in the bottom-left corner: no room left of it, the hint goes above it.
  const LabelBox reset{10, 540, 80, 25};
  // The button covers y 540 to 565, which the usual hint row from 554 would run into.
  const LabelBox aboveReset = HintLabel::PlaceClear(1024, 600, {reset}, measure);
  EXPECT_EQ(aboveReset.y + aboveReset.height + 2, reset.y);
  // The HSI's rose in the middle of a 1024x600 page: the text wraps into the room on its left.
  const LabelBox rose{303, 195, 370, 370};
  const LabelBox beside = HintLabel::PlaceClear(1024, 600, {rose}, measure);
  EXPECT_LE(beside.x + beside.width, rose.x);
  EXPECT_GE(beside.y, 0);
  // Three lines mean a limit of 200 to 299 px, which fits left of the rose at x 303. The box adds
  // 2 px to the 54 of text.
  EXPECT_EQ(beside.height, 18 * 3 + 2);
  // The rose and an airport diagram left of it down to the bottom: the top left corner.
  const LabelBox diagram{130, 340, 120, 230};
  EXPECT_EQ(HintLabel::PlaceClear(1024, 600, {rose, diagram}, measure).y, 5);
  // Nothing is covered.
  for (const LabelBox& keep : {reset, rose, diagram}) {
    const LabelBox box = HintLabel::PlaceClear(1024, 600, {keep}, measure);
    // Strict comparisons: boxes that merely share an edge do not overlap.
    const bool overlap = box.x < keep.x + keep.width && keep.x < box.x + box.width && box.y < keep.y + keep.height &&
                         keep.y < box.y + box.height;
    EXPECT_FALSE(overlap) << keep.x;
  }
}

TEST_F(HintLabelTest, SwitchedOffNoHintAppears) {
  hints.SetEnabled(false);
  // A refusal while switched off must not mark the hint as shown, or 61340 could not appear below.
  for (int id : {61340, 61341, 61338, 61300}) EXPECT_FALSE(hints.Show(id));
  hints.SetEnabled(true);
  EXPECT_TRUE(hints.Show(61340)) << "nothing was used up while hints were off";
  EXPECT_EQ(HintLabel::Place(200, 18, 600), (LabelBox{5, 554, 202, 20}));
}

}  // namespace
}  // namespace kestra
