/*
 * Turns finger presses, moves and releases into taps, long presses, drags, swipes and pinch steps.
 * The first finger's start point and time decide between tap, drag, swipe and long press; a second
 * finger ends that and starts a pinch. A touch that has been answered waits in kHeld or kFinishing
 * until every finger is up. There is no timer inside: the caller passes times in milliseconds and
 * has to call Elapse, at NextDeadline or later, for a long press to be reported.
 */
#include "display/common/TouchGestures.h"

#include <algorithm>
#include <cmath>

#include "core/Numbers.h"

namespace kestra {

namespace {

IntPoint Rounded(double x, double y) { return {RoundHalfAway(x), RoundHalfAway(y)}; }

}  // namespace

GestureLimits GestureLimits::For(const DisplayScale& scale) {
  GestureLimits limits;
  // The pixel floors matter on coarse panels: at 96 dots per inch a swipe needs 45 pixels, at 40
  // the computed 19 are raised to 24.
  limits.slopPx = std::max(4, scale.Mm(3.0));
  limits.swipePx = std::max(24, scale.Mm(12.0));
  return limits;
}

GestureRecognizer::GestureRecognizer(GestureLimits limits) : limits_(limits) {}

GestureRecognizer::Finger* GestureRecognizer::Find(int id) {
  for (Finger& f : fingers_)
    if (f.id == id) return &f;
  return nullptr;
}

void GestureRecognizer::Forget(int id) {
  fingers_.erase(std::remove_if(fingers_.begin(), fingers_.end(), [id](const Finger& f) { return f.id == id; }),
                 fingers_.end());
}

double GestureRecognizer::Spread() const {
  if (fingers_.size() < 2) return 0;
  return std::hypot(fingers_[0].x - fingers_[1].x, fingers_[0].y - fingers_[1].y);
}

IntPoint GestureRecognizer::Middle() const {
  if (fingers_.size() < 2) return {};
  return Rounded((fingers_[0].x + fingers_[1].x) / 2, (fingers_[0].y + fingers_[1].y) / 2);
}

std::vector<Gesture> GestureRecognizer::Press(int id, double x, double y, std::int64_t ms) {
  std::vector<Gesture> out;
  if (Find(id)) return Move(id, x, y, ms);  // a repeated press of a finger already down
  switch (state_) {
    case State::kIdle:
      fingers_ = {{id, x, y}};
      startX_ = x;
      startY_ = y;
      startMs_ = ms;
      state_ = State::kPressed;
      break;
    case State::kDragging:
      // Closes the running drag at the finger's last position before the pinch takes over, so a
      // started drag gets its end.
      out.push_back({Gesture::Kind::kDragEnd, Rounded(fingers_[0].x, fingers_[0].y), Rounded(startX_, startY_)});
      [[fallthrough]];
    case State::kPressed:
      fingers_.push_back({id, x, y});
      pinchBase_ = Spread();
      // Two fingers on the same point have no spread to scale from, so such a touch yields no
      // pinch.
      state_ = pinchBase_ > 0 ? State::kPinching : State::kFinishing;
      break;
    case State::kHeld:  // the long press has answered: this touch is over
    case State::kPinching:
    case State::kFinishing:
      // A third finger is not counted; the touch still ends only when all are up.
      fingers_.push_back({id, x, y});
      break;
  }
  return out;
}

std::vector<Gesture> GestureRecognizer::Move(int id, double x, double y, std::int64_t) {
  std::vector<Gesture> out;
  Finger* finger = Find(id);
  if (!finger) return out;
  finger->x = x;
  finger->y = y;
  switch (state_) {
    case State::kPressed:
      // Below the slop the state stays kPressed, so a trembling finger can still tap or
      // long-press.
      if (std::hypot(x - startX_, y - startY_) < limits_.slopPx) break;
      state_ = State::kDragging;
      out.push_back({Gesture::Kind::kDragStart, Rounded(x, y), Rounded(startX_, startY_)});
      break;
    case State::kDragging:
      out.push_back({Gesture::Kind::kDrag, Rounded(x, y), Rounded(startX_, startY_)});
      break;
    case State::kPinching: {
      // Indexing the second finger is sound here because Release leaves kPinching once fewer than
      // two remain.
      if (&fingers_[0] != finger && &fingers_[1] != finger) break;  // a third finger
      const double spread = Spread();
      // A quick, wide pinch may pass several steps between two events.
      while (pinchBase_ > 0 && spread >= pinchBase_ * limits_.pinchStep) {
        out.push_back({Gesture::Kind::kZoomIn, Middle(), Middle()});
        // The base moves by one step, not to the current spread, so the remainder counts towards
        // the next step. With a step of 1.25, base 100 and spread 160 zoom in twice and leave
        // 156.25. The step must exceed 1 for these loops to end.
        pinchBase_ *= limits_.pinchStep;
      }
      while (pinchBase_ > 0 && spread <= pinchBase_ / limits_.pinchStep) {
        out.push_back({Gesture::Kind::kZoomOut, Middle(), Middle()});
        pinchBase_ /= limits_.pinchStep;
      }
      break;
    }
    case State::kIdle:
    case State::kHeld:
    case State::kFinishing:
      break;
  }
  return out;
}

std::vector<Gesture> GestureRecognizer::Release(int id, double x, double y, std::int64_t ms) {
  std::vector<Gesture> out;
  if (!Find(id)) return out;
  // The release position goes through Move first, so a finger that passed the slop since its last
  // event ends as a drag, not a tap.
  if (state_ == State::kPressed || state_ == State::kDragging) {
    std::vector<Gesture> moved = Move(id, x, y, ms);
    out.insert(out.end(), moved.begin(), moved.end());
  }
  switch (state_) {
    case State::kPressed:
      out.push_back({Gesture::Kind::kTap, Rounded(startX_, startY_), Rounded(startX_, startY_)});
      break;
    case State::kDragging: {
      const IntPoint origin = Rounded(startX_, startY_);
      out.push_back({Gesture::Kind::kDragEnd, Rounded(x, y), origin});
      const double dx = x - startX_, dy = y - startY_;
      // A swipe follows the drag's end and must be quick, long enough and more than twice as wide
      // as high: 100 across with 49 down qualifies, with 50 it does not.
      if (ms - startMs_ <= limits_.swipeMs && std::abs(dx) >= limits_.swipePx && std::abs(dx) > 2 * std::abs(dy))
        out.push_back({dx < 0 ? Gesture::Kind::kSwipeLeft : Gesture::Kind::kSwipeRight, Rounded(x, y), origin});
      break;
    }
    default:
      break;
  }
  Forget(id);
  // The finger left over from a pinch must not begin a drag or tap.
  if (state_ == State::kPinching && fingers_.size() < 2) state_ = State::kFinishing;
  if (fingers_.empty()) state_ = State::kIdle;
  return out;
}

std::vector<Gesture> GestureRecognizer::Cancel() {
  std::vector<Gesture> out;
  if (state_ == State::kDragging && !fingers_.empty())
    out.push_back({Gesture::Kind::kDragEnd, Rounded(fingers_[0].x, fingers_[0].y), Rounded(startX_, startY_)});
  fingers_.clear();
  state_ = State::kIdle;
  return out;
}

std::vector<Gesture> GestureRecognizer::Elapse(std::int64_t ms) {
  std::vector<Gesture> out;
  // Leaving kPressed makes the long press fire once per touch, however often this is called.
  if (state_ == State::kPressed && ms - startMs_ >= limits_.longPressMs) {
    state_ = State::kHeld;
    out.push_back({Gesture::Kind::kLongPress, Rounded(startX_, startY_), Rounded(startX_, startY_)});
  }
  return out;
}

std::int64_t GestureRecognizer::NextDeadline() const {
  // -1 means that no long press is pending.
  return state_ == State::kPressed ? startMs_ + limits_.longPressMs : -1;
}

}  // namespace kestra
