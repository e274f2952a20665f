/*
 * Decides whether a help text may appear, how long it stays and where its label fits. Show admits
 * a hint and sets its number, text and countdown; Tick and Follow later only hide it, leaving
 * number and text in place. The placing methods are plain box arithmetic and use none of that
 * state.
 */
#include "display/shell/HintLabel.h"

#include <iterator>

namespace kestra {

// The bit is the number's index in the table: 61341 gives 0, 61357 gives 9, and a number not
// listed gives 10. Show shifts a 32-bit value by it, so the table can't grow beyond 31 entries.
int HintLabel::BitOf(int id) {
  static constexpr int kOwnBit[] = {61341, 61340, 61354, 61355, 61342, 61343, 61352, 61356, 61338, 61357};
  for (int i = 0; i < static_cast<int>(std::size(kOwnBit)); ++i) {
    if (kOwnBit[i] == id) return i;
  }
  return static_cast<int>(std::size(kOwnBit));
}

bool HintLabel::Show(int id) {
  if (!enabled_) return false;
  // The string number is also the rank: while 61342 is visible, 61341 and 61342 are refused and
  // 61343 may replace it.
  if (visible_ && id <= id_) return false;
  if (!visible_ && id == id_) return false;
  uint32_t bit = 1u << BitOf(id);
  if (shown_ & bit) return false;
  shown_ |= bit;
  std::string text = lookup_ ? lookup_(id) : std::string();
  // Without a text the label's number, text and countdown stay untouched, so a hint already
  // visible remains.
  if (text.empty()) return false;
  id_ = id;
  ticks_ = kShowTicks;
  text_ = std::move(text);
  visible_ = true;
  return true;
}

void HintLabel::Tick() {
  if (ticks_ <= 0) return;
  if (--ticks_ == 0) visible_ = false;
}

bool HintLabel::Applies(int id, const Situation& s) {
  switch (id) {
    case strings::kHintDisclaimerAccepted: return s.loading;
    case strings::kHintEditMode: return s.editMode;
    case strings::kHintMapPage: return s.mapPage && !s.editMode;
    case strings::kHintFlightPlanPage: return s.flightPlanPage;
    case strings::kHintNearestPage: return s.nearestPage;
    default: return true;  // general advice, or a message of its own moment
  }
}

bool HintLabel::Follow(const Situation& situation) {
  if (!visible_ || Applies(id_, situation)) return false;
  visible_ = false;
  return true;
}

// Boxes that merely touch don't overlap. A message at y = 400 moves an overlapping hint of height
// 20 to y = 378, so that it ends at 398.
LabelBox HintLabel::ClearOf(LabelBox hint, const LabelBox& message) {
  const bool overlap = hint.x < message.x + message.width && message.x < hint.x + hint.width &&
                       hint.y < message.y + message.height && message.y < hint.y + hint.height;
  if (overlap) hint.y = message.y - hint.height - 2;
  return hint;
}

// With clientBottom 600 and a text 16 px high the box starts at y = 556 and ends at 574.
LabelBox HintLabel::Place(int textWidth, int textHeight, int clientBottom) {
  return {5, clientBottom - textHeight - 28, textWidth + 2, textHeight + 2};
}

namespace {
bool Overlap(const LabelBox& a, const LabelBox& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}
}  // namespace

LabelBox HintLabel::PlaceClear(int clientWidth, int clientBottom, const std::vector<LabelBox>& keepOut,
                               const Measure& measure) {
  auto inTheWay = [&](const LabelBox& box) -> const LabelBox* {
    for (const LabelBox& keep : keepOut)
      if (Overlap(box, keep)) return &keep;
    return nullptr;
  };
  // At the bottom left, else at the top left; in either corner the text wraps into the room
  // left of what is in the way.
  for (const bool top : {false, true}) {
    int limit = WidthLimit(clientWidth);
    // Each retry uses a strictly smaller limit, because a room not below the limit leaves the
    // loop.
    for (size_t tries = 0; tries <= keepOut.size(); ++tries) {
      const auto [w, h] = measure(std::max(1, limit));
      LabelBox box = Place(w, h, clientBottom);
      if (top) box.y = 5;
      const LabelBox* keep = inTheWay(box);
      if (!keep) return box;
      // For a box in the way at x = 400 the room is 385, so the text is measured again at that
      // width; at x = 150 it is 135, too narrow to wrap into.
      const int room = keep->x - 10 - box.x;
      if (room < kMinWrapWidth || room >= limit) {
        // A small thing in the lower half (a button): just above it, when that is clear.
        LabelBox above = box;
        above.y = keep->y - box.height - 2;
        if (!top && above.y >= clientBottom / 2 && !inTheWay(above)) return above;
        break;
      }
      limit = room;
    }
  }
  // Nowhere clear: the bottom left, moved up above what it would cover.
  const auto [w, h] = measure(std::max(1, WidthLimit(clientWidth)));
  LabelBox box = Place(w, h, clientBottom);
  // Lifting the label over one box can push it into another, so the test repeats, at most once per
  // box.
  for (size_t tries = 0; tries < keepOut.size(); ++tries) {
    const LabelBox* keep = inTheWay(box);
    if (!keep) break;
    box.y = keep->y - box.height - 2;
  }
  return box;
}

}  // namespace kestra
