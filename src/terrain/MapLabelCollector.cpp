/*
 * Turns label identifiers and plain texts into a list of placed labels. Offer drops a repeated
 * identifier before its text is read, then a repeated text, and splits paired names last, while
 * OfferText appends without a duplicate check.
 */
#include "terrain/MapLabelCollector.h"

#include "terrain/MapLabelText.h"

namespace kestra {

bool MapLabelCollector::Offer(uint32_t identifier, int x, int y) {
  if (!handled_.insert(identifier).second) return false;
  std::string text = set_.ReadLabel(identifier);
  if (text.empty() || !placedTexts_.insert(text).second) return false;
  auto [first, second] = SplitLabel(text);
  if (text.find('|') == std::string::npos) {
    labels_.push_back({first, x, y});
  } else {
    if (!first.empty()) labels_.push_back({first, x + kPairOffset, y - kPairOffset});
    if (!second.empty()) labels_.push_back({second, x - kPairOffset, y + kPairOffset});
  }
  return true;
}

void MapLabelCollector::OfferText(const std::string& text, int x, int y) {
  if (!text.empty()) labels_.push_back({text, x, y, true});
}

}  // namespace kestra
