#pragma once
#include <vector>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "core/StringTable.h"
#include "display/common/LabelBox.h"

namespace kestra {

// The hint label: short help texts, each shown at most once per run for 10 s (20 ticks).
// A visible hint gives way only to a higher-numbered one.
class HintLabel {
 public:
  static constexpr int kShowTicks = 20;
  // The text of a hint by its string number; empty when there is none.
  using StringLookup = std::function<std::string(int)>;

  explicit HintLabel(StringLookup lookup = LoadString) : lookup_(std::move(lookup)) {}

  // "ShowHints2": without it no hint ever appears.
  void SetEnabled(bool enabled) { enabled_ = enabled; }
  // True when the hint is now shown.
  bool Show(int id);
  void Tick();
  // A click on the label.
  void Hide() { visible_ = false; }

  // What the hints speak of; a hint goes as soon as its situation ends.
  struct Situation {
    bool loading = false;        // the databases are still loading
    bool editMode = false;
    bool mapPage = false;        // a moving-map page (outside edit mode)
    bool flightPlanPage = false;
    bool nearestPage = false;
  };
  // Hides the visible hint when `situation` is no longer the one it was shown for; true when
  // it went.
  bool Follow(const Situation& situation);
  static bool Applies(int id, const Situation& situation);

  bool Visible() const { return visible_; }
  int Id() const { return id_; }
  const std::string& Text() const { return text_; }
  int TicksLeft() const { return ticks_; }
  // The label's box for a text measured with WidthLimit() as its widest line.
  static LabelBox Place(int textWidth, int textHeight, int clientBottom);
  static int WidthLimit(int clientWidth) { return clientWidth - 50; }
  // The hint's box moved up, when needed, to end 2 px above `message` (a visible message
  // label), so that neither hides the other.
  static LabelBox ClearOf(LabelBox hint, const LabelBox& message);
  // The hint's box clear of controls and instruments (`keepOut`: a RESET button, the HSI's
  // rose, the airport diagram): at the bottom left, else the top left, its text wrapped into
  // the room left of a box in the way when that leaves `kMinWrapWidth`; where neither is
  // clear, at the bottom left moved up above what it would cover. `measure` gives the text's
  // size for a width limit.
  using Measure = std::function<std::pair<int, int>(int widthLimit)>;
  static constexpr int kMinWrapWidth = 200;
  static LabelBox PlaceClear(int clientWidth, int clientBottom, const std::vector<LabelBox>& keepOut,
                             const Measure& measure);

 private:
  // Each of the well-known hints has its own bit; all others share the last one.
  static int BitOf(int id);

  StringLookup lookup_;
  bool enabled_ = true;
  bool visible_ = false;
  int id_ = 0;
  int ticks_ = 0;
  uint32_t shown_ = 0;
  std::string text_;
};

}  // namespace kestra
