/*
 * Keeps one text with a countdown: each Show restarts it, Tick lets it run out, and Place sizes
 * the box with the padding of the kind last shown.
 */
#include "display/shell/MessageLabel.h"

namespace kestra {

void MessageLabel::Show(const std::string& text, bool append) {
  text_ = append && !text_.empty() ? text_ + "\n" + text : text;
  widthPadding_ = 10;
  visible_ = true;
  ticks_ = kShowTicks;
}

void MessageLabel::ShowToast(const std::string& text) {
  Show(text, false);
  // Must follow Show, which sets the padding to 10: a toast text 100 px wide gets a box of 108,
  // not 110.
  widthPadding_ = 8;
}

void MessageLabel::Tick() {
  if (ticks_ <= 0) return;
  if (--ticks_ == 0) {
    visible_ = false;
    text_.clear();
  }
}

void MessageLabel::Clear() {
  text_.clear();
  visible_ = false;
}

LabelBox MessageLabel::Place(int textWidth, int textHeight, int clientBottom) const {
  return {3, clientBottom - textHeight - 17, textWidth + widthPadding_, textHeight + 2};
}

std::optional<bool> MessageLabel::ApproachHiddenByToast(const std::string& text) {
  if (text == "AIRPORT OFF") return true;
  if (text == "AIRPORT ON") return false;
  return std::nullopt;
}

}  // namespace kestra
