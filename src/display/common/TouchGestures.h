#pragma once
#include <cstdint>
#include <vector>

#include "core/TrigTable.h"
#include "display/common/DisplayScale.h"

namespace kestra {

// What a finger or two did on the display, for the shell to act on as the page shown asks.
struct Gesture {
  enum class Kind {
    kTap,        // touched and let go without moving: a click at `at`
    kLongPress,  // held still: what a right-click does at `at`
    kDragStart,  // began to move from `origin`; `at` is where the finger is now
    kDrag,       // moved on: `at` now, `origin` where the drag began
    kDragEnd,    // let go (or a second finger came)
    kSwipeLeft,  // a quick sideways flick toward the left: the next page
    kSwipeRight, // toward the right: the page before
    kZoomIn,     // two fingers spread by one step: the next smaller range
    kZoomOut,    // two fingers closed by one step: the next larger range
  };
  Kind kind;
  IntPoint at{};
  IntPoint origin{};
  friend bool operator==(const Gesture&, const Gesture&) = default;
};

// How far and how long: a finger is never quite still, and a flick differs from a drag.
struct GestureLimits {
  double slopPx = 11;        // a finger that moves less has not moved (3 mm)
  std::int64_t longPressMs = 600;
  double swipePx = 45;       // a flick is at least this far sideways (12 mm)
  std::int64_t swipeMs = 350;  // and ends within this
  double pinchStep = 1.4;    // the fingers' distance grows or shrinks by this ratio: one range step

  static GestureLimits For(const DisplayScale& scale);
};

// Touch points in, gestures out, in plain C++: the shell feeds it the points of its touch
// events with their times in milliseconds, and asks again at NextDeadline for a long press.
// One finger taps, holds or drags; a second finger turns the touch into a pinch, which ends
// only when every finger is up.
class GestureRecognizer {
 public:
  explicit GestureRecognizer(GestureLimits limits = {});

  std::vector<Gesture> Press(int id, double x, double y, std::int64_t ms);
  std::vector<Gesture> Move(int id, double x, double y, std::int64_t ms);
  std::vector<Gesture> Release(int id, double x, double y, std::int64_t ms);
  // The system took the touch away (a dialog opened, the window lost it): a drag ends there.
  std::vector<Gesture> Cancel();
  // The clock has reached `ms`: a finger held still so long is a long press.
  std::vector<Gesture> Elapse(std::int64_t ms);
  // When Elapse has something to decide; -1 while nothing waits for the time.
  std::int64_t NextDeadline() const;

  bool Dragging() const { return state_ == State::kDragging; }
  void SetLimits(const GestureLimits& limits) { limits_ = limits; }

 private:
  enum class State { kIdle, kPressed, kDragging, kHeld, kPinching, kFinishing };
  struct Finger {
    int id = -1;
    double x = 0, y = 0;
  };

  Finger* Find(int id);
  double Spread() const;
  IntPoint Middle() const;
  void Forget(int id);

  GestureLimits limits_;
  State state_ = State::kIdle;
  std::vector<Finger> fingers_;  // the fingers down, at most two counted
  double startX_ = 0, startY_ = 0;
  std::int64_t startMs_ = 0;
  double pinchBase_ = 0;  // the spread at the last range step
};

}  // namespace kestra
