#include "display/pages/flightplan/FlightPlanList.h"

#include <gtest/gtest.h>

#include "core/Units.h"
#include "display/common/DirectionKey.h"

namespace kestra {
namespace {

std::tm At(int hour, int minute, int second = 0) {
  std::tm t{};
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_sec = second;
  return t;
}

// A route of `count` waypoints "a.Wn", 10 nm and 5 minutes apart; the first `passed` flown.
std::vector<RouteRow> Route(int count, int passed = 0) {
  std::vector<RouteRow> rows;
  for (int i = 0; i < count; ++i) {
    RouteRow row;
    row.key = "a.W" + std::to_string(i + 1);
    row.flag = i < passed ? 1 : 0;
    row.distanceNm = 10.0 * (i + 1);
    row.eteSeconds = 300 * (i + 1);
    row.altitude = 1000 * i;
    rows.push_back(row);
  }
  return rows;
}

std::vector<std::string> Numbers(const std::vector<PlanSlot>& slots) {
  std::vector<std::string> numbers;
  for (const auto& slot : slots) numbers.push_back(slot.number);
  return numbers;
}

int Highlighted(const std::vector<PlanSlot>& slots) {
  for (size_t i = 0; i < slots.size(); ++i)
    if (slots[i].highlighted) return static_cast<int>(i);
  return -1;
}

TEST(FlightPlanTimes, EteCountsAStartedMinuteAndStopsAtADay) {
  struct Case {
    int ete;
    const char* text;
    const char* eta;  // at 10:20:00
  } cases[] = {
      {0, "00:00", "10:20"},         {30, "00:01", "10:21"},   {60, "00:01", "10:21"},
      {61, "00:02", "10:22"},        {3600, "01:00", "11:20"}, {86340, "23:59", "10:19"},
      {86341, "99:99", "99:99"},     {86400, "99:99", "99:99"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FlightPlanList::EteText(c.ete), c.text) << c.ete;
    EXPECT_EQ(FlightPlanList::EtaText(At(10, 20), c.ete), c.eta) << c.ete;
  }
  // Past midnight the clock starts again.
  EXPECT_EQ(FlightPlanList::EtaText(At(23, 50, 30), 1200), "00:11");
}

TEST(FlightPlanRows, ShowNumberIdentifierDistanceEteAndEta) {
  FlightPlanList list;
  auto slots = list.Layout(Route(3), 8, At(12, 0), DistanceUnit::kNauticalMiles);
  ASSERT_EQ(slots.size(), 8u);
  EXPECT_EQ(slots[0].number, "1");
  EXPECT_EQ(slots[0].ident, "W1");
  EXPECT_EQ(slots[0].distance, "10.0");
  EXPECT_EQ(slots[0].ete, "00:05");
  EXPECT_EQ(slots[0].eta, "12:05");
  EXPECT_EQ(slots[2].distance, "30.0");
  EXPECT_EQ(slots[2].eta, "12:15");
  for (size_t i = 3; i < slots.size(); ++i) {
    EXPECT_TRUE(slots[i].key.empty());
    EXPECT_TRUE(slots[i].number.empty());
  }
  slots = list.Layout(Route(3), 8, At(12, 0), DistanceUnit::kKilometres);
  EXPECT_EQ(slots[0].distance, "18.5");  // 10 nm in kilometres
}

TEST(FlightPlanRows, PassedWaypointsShowOnlyNumberAndIdentifier) {
  FlightPlanList list;
  // Three rows fit: the highlight starts on W3, the first not passed, which goes to the top.
  auto slots = list.Layout(Route(4, 2), 8, At(12, 0), DistanceUnit::kNauticalMiles);
  EXPECT_EQ(list.SelectedIndex(), 2);
  EXPECT_EQ(list.FirstVisible(), 2);
  EXPECT_EQ(slots[0].ident, "W3");
  EXPECT_TRUE(slots[0].highlighted);
  EXPECT_EQ(list.SelectionKey(), "a.W3");
  EXPECT_EQ(list.SelectionAltitude(), 2000);
  // Up brings the passed ones into view: italics, no numbers beyond the first two columns.
  list.OnKey(kKeyUp);
  slots = list.Layout(Route(4, 2), 8, At(12, 0), DistanceUnit::kNauticalMiles);
  EXPECT_EQ(list.FirstVisible(), 1);
  EXPECT_TRUE(slots[0].passed);
  EXPECT_EQ(slots[0].number, "2");
  EXPECT_EQ(slots[0].ident, "W2");
  EXPECT_EQ(slots[0].distance, "");
  EXPECT_EQ(slots[0].ete, "");
  EXPECT_EQ(slots[0].eta, "");
  EXPECT_FALSE(slots[1].passed);
  EXPECT_EQ(slots[1].distance, "30.0");
}

TEST(FlightPlanRows, EmptyRouteHasNoSelection) {
  FlightPlanList list;
  auto slots = list.Layout({}, 8, At(12, 0), DistanceUnit::kNauticalMiles);
  EXPECT_EQ(slots.size(), 8u);
  EXPECT_EQ(Highlighted(slots), -1);
  EXPECT_EQ(list.SelectionKey(), "");
  EXPECT_FALSE(list.Pick(0));
}

TEST(FlightPlanRows, AllPassedClampsTheHighlightToTheLastRow) {
  FlightPlanList list;
  auto slots = list.Layout(Route(3, 3), 8, At(12, 0), DistanceUnit::kNauticalMiles);
  EXPECT_EQ(list.SelectedIndex(), 2);
  EXPECT_EQ(list.SelectionKey(), "a.W3");
}

TEST(FlightPlanRows, LongRouteKeepsTheDestinationInTheLastSlotAndScrollsToTheHighlight) {
  FlightPlanList list;
  const auto route = Route(20);
  auto slots = list.Layout(route, 8, At(12, 0), DistanceUnit::kNauticalMiles);
  EXPECT_EQ(Numbers(slots), (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7", "20"}));
  EXPECT_EQ(slots[7].ident, "W20");
  // Down to the seventh row: no scroll yet.
  for (int i = 0; i < 6; ++i) {
    list.OnKey(kKeyDown);
    slots = list.Layout(route, 8, At(12, 0), DistanceUnit::kNauticalMiles);
  }
  EXPECT_EQ(list.FirstVisible(), 0);
  EXPECT_EQ(Highlighted(slots), 6);
  // Past it the list scrolls so that a row stays below the highlight.
  list.OnKey(kKeyDown);
  slots = list.Layout(route, 8, At(12, 0), DistanceUnit::kNauticalMiles);
  EXPECT_EQ(list.FirstVisible(), 1);
  EXPECT_EQ(Highlighted(slots), 6);
  EXPECT_EQ(list.SelectionKey(), "a.W8");
  EXPECT_EQ(Numbers(slots), (std::vector<std::string>{"2", "3", "4", "5", "6", "7", "8", "20"}));
  // All the way down: the destination is highlighted in the last slot.
  for (int i = 0; i < 20; ++i) {
    list.OnKey(kKeyDown);
    slots = list.Layout(route, 8, At(12, 0), DistanceUnit::kNauticalMiles);
  }
  EXPECT_EQ(list.SelectedIndex(), 19);
  EXPECT_EQ(Highlighted(slots), 7);
  EXPECT_EQ(Numbers(slots), (std::vector<std::string>{"13", "14", "15", "16", "17", "18", "19", "20"}));
  // Back up past the top of the screen scrolls up to the highlight.
  for (int i = 0; i < 8; ++i) {
    list.OnKey(kKeyUp);
    slots = list.Layout(route, 8, At(12, 0), DistanceUnit::kNauticalMiles);
  }
  EXPECT_EQ(list.SelectedIndex(), 11);
  EXPECT_EQ(list.FirstVisible(), 11);
  EXPECT_EQ(Highlighted(slots), 0);
}

TEST(FlightPlanRows, APickHighlightsTheSlotsWaypoint) {
  FlightPlanList list;
  const auto route = Route(20);
  list.Layout(route, 8, At(12, 0), DistanceUnit::kNauticalMiles);
  ASSERT_TRUE(list.Pick(3));
  EXPECT_EQ(list.SelectionKey(), "a.W4");
  EXPECT_EQ(list.SelectionAltitude(), 3000);
  EXPECT_EQ(Highlighted(list.Layout(route, 8, At(12, 0), DistanceUnit::kNauticalMiles)), 3);
  // The last slot is the destination.
  ASSERT_TRUE(list.Pick(7));
  EXPECT_EQ(list.SelectionKey(), "a.W20");
  EXPECT_FALSE(list.Pick(8));
  EXPECT_FALSE(list.Pick(-1));
}

TEST(FlightPlanRows, SlotsAndPanelGeometry) {
  // Rows overlap by their 2 px border: a 364 px panel of 26 px lines has 15 slots, one the
  // header.
  EXPECT_EQ(FlightPlanList::DataRows(364, 26), 14);
  EXPECT_EQ(FlightPlanList::DataRows(10, 2), 0);
  struct Case {
    int y;
    int slot;
  } cases[] = {{0, -1}, {25, -1}, {26, 0}, {49, 0}, {50, 1}, {26 + 24 * 13, 13}};
  for (const Case& c : cases) EXPECT_EQ(FlightPlanList::SlotAt(c.y, 26), c.slot) << c.y;
}

}  // namespace
}  // namespace kestra
