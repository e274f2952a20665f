#pragma once
#include <ctime>
#include <string>
#include <vector>

#include "core/Geodesy.h"
#include "core/Units.h"
#include "nav/Navigator.h"

namespace kestra {

// One line of the flight-plan page as it is drawn. An empty slot has no key; a passed
// waypoint shows its number and identifier only, in italics.
struct PlanSlot {
  std::string key;  // empty for an empty slot
  bool passed = false;
  bool highlighted = false;
  int rowIndex = -1;  // into the remaining route
  int altitude = kNoAltitude;
  std::string number;
  std::string ident;
  std::string distance;
  std::string ete;
  std::string eta;
};

// The flight-plan page without its drawing: the remaining route laid out in the slots on
// screen with a highlight the pilot moves. The highlight starts on the first waypoint not
// yet passed, which goes to the top; moving it down keeps one more row visible below it, and
// the destination always fills the last slot of a route longer than the screen.
class FlightPlanList {
 public:
  // Data slots below the header in a panel `panelHeight` high with rows of `lineHeight`.
  static int DataRows(int panelHeight, int lineHeight);
  // Slot (0 = the first data row) under `y` counted from the panel's top; -1 on the header.
  static int SlotAt(int y, int lineHeight);
  // "hh:mm" en route with a started minute counted whole, "99:99" from a day on.
  static std::string EteText(int eteSeconds);
  // Clock time of arrival, "99:99" from a day on.
  static std::string EtaText(const std::tm& nowLocal, int eteSeconds);

  // Up and Down move the highlight at the next layout; other keys are not the page's.
  bool OnKey(int code);
  // Lays the rows out into `dataRows` slots (distances in `unit`).
  std::vector<PlanSlot> Layout(const std::vector<RouteRow>& rows, int dataRows, const std::tm& nowLocal,
                               DistanceUnit unit);
  // A pick of data slot `slot` of the last layout: highlights it. False on an empty slot.
  bool Pick(int slot);

  const std::string& SelectionKey() const { return selectionKey_; }
  int SelectionAltitude() const { return selectionAltitude_; }
  int SelectedIndex() const { return selectedIndex_; }
  int FirstVisible() const { return firstVisible_; }

 private:
  struct SlotEntry {
    int index = -1;
    int altitude = kNoAltitude;
    std::string key;
  };
  // Steps 4 to 6 of a layout: the default highlight, the clamp, the move and the scroll.
  void Scroll(const std::vector<RouteRow>& rows, int dataRows);
  PlanSlot MakeSlot(const RouteRow& row, int index, int number, const std::tm& nowLocal, DistanceUnit unit) const;

  int selectedIndex_ = -1;
  int firstVisible_ = 0;
  int pendingMove_ = 0;
  std::string selectionKey_;
  int selectionAltitude_ = kNoAltitude;
  std::vector<SlotEntry> slotEntries_;
};

}  // namespace kestra
