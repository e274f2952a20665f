/*
 * Feeds loading steps to a LoadingProgress as total, step and text, then reads back the
 * percentage, the text and the list of loaded items; Report swaps these for a summary that stays
 * until Acknowledge.
 */
#include "display/shell/LoadingProgress.h"

#include <gtest/gtest.h>

namespace kestra {
namespace {

TEST(LoadingProgressTest, StepsFillTheBarAndLoadedItemsAreListed) {
  LoadingProgress p;
  p.Progress(4, 1, "Loading Europe.ng2");
  EXPECT_EQ(p.Text(), "Loading Europe.ng2");
  EXPECT_EQ(p.Percent(), 25);
  EXPECT_EQ(p.BarWidth(), 55);
  p.Progress(0, 0, "Merging");
  EXPECT_EQ(p.Percent(), 100) << "without a total the bar is full";
  p.Progress(4, 4, "Loading USER.UDB.TXT");
  EXPECT_EQ(p.Percent(), 99) << "a computed 100 waits for DONE";
  p.Progress(4, 4, "DONE");
  EXPECT_EQ(p.Text(), "");
  EXPECT_EQ(p.Percent(), 100);
  EXPECT_EQ(p.LoadedList(), "Europe.ng2\nUSER.UDB.TXT\n") << "only steps that begin with \"Loading \"";
  EXPECT_FALSE(p.ViewReady());
}

TEST(LoadingProgressTest, CountsBeyondTheirTotalNeverLookLikeTheReport) {
  LoadingProgress p;
  p.Progress(2, 4, "Loading A");
  // Step 4 of 2 would compute to 200 percent; it is held at 99, because 100 is kept for DONE or a
  // missing total.
  EXPECT_EQ(p.Percent(), 99);
  EXPECT_FALSE(p.ShowingReport());
  p.Progress(3, -1, "Loading B");
  EXPECT_EQ(p.Percent(), 0);
}

TEST(LoadingProgressTest, ReportShowsTheLoadedListInLowerCaseUntilOk) {
  LoadingProgress p;
  p.Progress(2, 1, "Loading EUROPE.NG2");
  // \xC9 and \xE9 are the Latin-1 capital and small e acute, so lowering the case must reach
  // beyond ASCII.
  p.Progress(2, 2, "Loading \xC9TANG.NDB");
  p.Report("2 files, no errors");
  EXPECT_TRUE(p.ShowingReport());
  EXPECT_EQ(p.Text(), "europe.ng2\n\xE9tang.ndb\n2 files, no errors");
  EXPECT_EQ(p.LoadedList(), "");
  p.Acknowledge();
  EXPECT_TRUE(p.ViewReady());
  EXPECT_EQ(p.Percent(), 0);
}

}  // namespace
}  // namespace kestra
