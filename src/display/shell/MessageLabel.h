#pragma once
#include <optional>
#include <string>

#include "display/common/LabelBox.h"

namespace kestra {

// The one-line message label at the bottom left: shown for 3 s (six ticks) after the last
// message; appended messages stack up as lines.
class MessageLabel {
 public:
  static constexpr int kShowTicks = 6;

  void Show(const std::string& text, bool append);
  // A map-layer switch ("AIRPORT ON"): shown like a message, a little narrower.
  void ShowToast(const std::string& text);
  // One tick of the view: counts down and, at zero, hides the label and forgets its text.
  void Tick();
  // A click on the label.
  void Hide() { visible_ = false; }
  // Forgets the text so that the next appended message starts afresh.
  void Clear();

  bool Visible() const { return visible_; }
  const std::string& Text() const { return text_; }
  int TicksLeft() const { return ticks_; }
  // The label's box for a measured text.
  LabelBox Place(int textWidth, int textHeight, int clientBottom) const;

  // The approach display follows the airport layer: "AIRPORT OFF" hides it, "AIRPORT ON"
  // shows it; other toasts leave it alone.
  static std::optional<bool> ApproachHiddenByToast(const std::string& text);

 private:
  std::string text_;
  bool visible_ = false;
  int ticks_ = 0;
  int widthPadding_ = 10;
};

}  // namespace kestra
