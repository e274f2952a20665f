/*
 * Turns the remaining route into the slots of the flight-plan page and keeps the highlight between
 * layouts. A key press only notes a move; the next Layout applies it through Scroll, fills the
 * slots and records what each one shows. Pick relies on that record, so a click goes by the last
 * layout.
 */
#include "display/pages/flightplan/FlightPlanList.h"

#include <algorithm>
#include <cstdio>

#include "core/Units.h"
#include "display/common/DirectionKey.h"
#include "nav/EtaText.h"

namespace kestra {

namespace {

constexpr int kDaySeconds = 86400;
// A started minute counts as a whole one.
int RoundedUp(int eteSeconds) { return eteSeconds + 59; }

}  // namespace

// Rows overlap by 2 px, and one row goes to the header: a panel 400 high with lines of 20 has 400
// / 18 - 1 = 21. A line height of 2 or less would divide by zero or less.
int FlightPlanList::DataRows(int panelHeight, int lineHeight) {
  if (lineHeight <= 2) return 0;
  return std::max(0, panelHeight / (lineHeight - 2) - 1);
}

// With lines of 20, y 20 to 37 is slot 0 and y 38 starts slot 1. The slot is not checked against
// the number of rows; Pick does that.
int FlightPlanList::SlotAt(int y, int lineHeight) {
  const int below = y - lineHeight;
  if (below < 0 || lineHeight <= 2) return -1;
  return below / (lineHeight - 2);
}

// 61 seconds become 120 and read "00:02". The last time shown is 86340 seconds, "23:59"; one
// second more gives "99:99".
std::string FlightPlanList::EteText(int eteSeconds) {
  const int t = RoundedUp(eteSeconds);
  if (t >= kDaySeconds || t < 0) return "99:99";
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d", t / 3600, (t % 3600) / 60);
  return text;
}

std::string FlightPlanList::EtaText(const std::tm& nowLocal, int eteSeconds) {
  const int t = RoundedUp(eteSeconds);
  if (t >= kDaySeconds || t < 0) return "99:99";
  // The rounded time only decides the limit, so that ETE and ETA turn to "99:99" together;
  // FormatEta gets the unrounded seconds.
  return FormatEta(nowLocal, eteSeconds);
}

bool FlightPlanList::OnKey(int code) {
  // The move is set, not added up: two presses before a layout move the highlight by one row.
  if (code == kKeyUp) pendingMove_ = -1;
  else if (code == kKeyDown) pendingMove_ = 1;
  else return false;
  return true;
}

void FlightPlanList::Scroll(const std::vector<RouteRow>& rows, int dataRows) {
  const int count = static_cast<int>(rows.size());
  const bool firstPick = selectedIndex_ == -1;
  if (firstPick) {
    // If every waypoint is passed, this gives the row count, which the clamp below turns into the
    // last row.
    auto notPassed = std::find_if(rows.begin(), rows.end(), [](const RouteRow& r) { return r.flag == 0; });
    selectedIndex_ = static_cast<int>(notPassed - rows.begin());
  }
  if (selectedIndex_ < 0 || count == 0) selectedIndex_ = 0;
  else if (selectedIndex_ >= count) selectedIndex_ = count - 1;
  const int n = selectedIndex_ + pendingMove_;
  pendingMove_ = 0;
  // A move past either end is dropped, and the highlight and scroll position stay.
  if (n < 0 || n >= count) return;
  // With 20 rows, 10 slots and the first row on top, a move to index 9 scrolls to 1, which leaves
  // a slot below the highlight. Index 19, the destination, scrolls to 10 and takes the last slot.
  if (n < firstVisible_) {
    firstVisible_ = n;
  } else if (const int last = firstVisible_ + dataRows - 1; n >= last) {
    // One more row stays visible below the highlight, except at the destination.
    firstVisible_ = std::max(0, n == count - 1 ? n - dataRows + 1 : n - dataRows + 2);
  }
  selectedIndex_ = n;
  // The first waypoint not yet passed goes to the top.
  if (firstPick && firstVisible_ == 0 && n > 0) firstVisible_ = n;
}

PlanSlot FlightPlanList::MakeSlot(const RouteRow& row, int index, int number, const std::tm& nowLocal,
                                  DistanceUnit unit) const {
  PlanSlot slot;
  slot.key = row.key;
  slot.passed = row.flag != 0;
  slot.rowIndex = index;
  slot.altitude = row.altitude;
  slot.highlighted = false;
  // A row without a key is laid out as an empty slot.
  if (row.key.empty()) return slot;
  slot.number = std::to_string(number);
  // The identifier is the key without its first two characters.
  slot.ident = row.key.size() > 2 ? row.key.substr(2) : std::string();
  if (slot.passed) return slot;
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", ToDisplayUnit(row.distanceNm, unit));
  slot.distance = text;
  slot.ete = EteText(row.eteSeconds);
  slot.eta = EtaText(nowLocal, row.eteSeconds);
  return slot;
}

std::vector<PlanSlot> FlightPlanList::Layout(const std::vector<RouteRow>& rows, int dataRows, const std::tm& nowLocal,
                                             DistanceUnit unit) {
  dataRows = std::max(0, dataRows);
  const int count = static_cast<int>(rows.size());
  // Must come before the slots are filled, as it settles the first visible row and the highlight.
  Scroll(rows, dataRows);
  const int lastShown = firstVisible_ + dataRows - 1;
  selectionKey_.clear();
  selectionAltitude_ = kNoAltitude;
  slotEntries_.assign(dataRows, SlotEntry{});
  std::vector<PlanSlot> slots;
  slots.reserve(dataRows);
  for (int i = firstVisible_; i < count && i <= lastShown; ++i) {
    // The last slot shows the destination when the route goes on below the screen.
    const int shown = i == lastShown ? count - 1 : i;
    // With 20 rows and 10 slots from the top, the last slot shows index 19 and is numbered 20.
    PlanSlot slot = MakeSlot(rows[shown], shown, shown + 1, nowLocal, unit);
    if (i == selectedIndex_) {
      slot.highlighted = true;
      selectionKey_ = slot.key;
      selectionAltitude_ = slot.altitude;
    }
    slotEntries_[slots.size()] = {shown, slot.altitude, slot.key};
    slots.push_back(std::move(slot));
  }
  while (static_cast<int>(slots.size()) < dataRows) slots.emplace_back();
  return slots;
}

bool FlightPlanList::Pick(int slot) {
  // Slots past the route's end have an entry without a key, so a click there is refused, as is the
  // -1 SlotAt gives for the header.
  if (slot < 0 || slot >= static_cast<int>(slotEntries_.size()) || slotEntries_[slot].key.empty()) return false;
  const SlotEntry& entry = slotEntries_[slot];
  selectedIndex_ = entry.index;
  selectionAltitude_ = entry.altitude;
  // The selection changes at once, ahead of the next layout, which does any scrolling.
  selectionKey_ = entry.key;
  return true;
}

}  // namespace kestra
