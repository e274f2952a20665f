#pragma once
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "terrain/BaseMapSet.h"

namespace kestra {

// A base-map label ready to draw, at a pixel position of the frame bitmap.
struct PlacedMapLabel {
  std::string text;
  int x = 0;
  int y = 0;
  bool spotHeight = false;  // an elevation, not a name
};

// Collects the labels of one base-map layer while its classes are read: each label
// identifier is handled once (its text read once), a text already placed is not placed
// again, and of a two-name text ("a|b") the first name goes 25 pixels right of and above the
// anchor, the second 25 pixels left of and below it.
class MapLabelCollector {
 public:
  static constexpr int kPairOffset = 25;

  explicit MapLabelCollector(const BaseMapSet& set) : set_(set) {}

  // Offers the label of an identifier at its anchor (frame pixels, y down); false when the
  // identifier was handled before or its text is empty or already placed.
  bool Offer(uint32_t identifier, int x, int y);
  // A text without identifier, such as a spot height ("1200 msl"): placed as it is.
  void OfferText(const std::string& text, int x, int y);

  const std::vector<PlacedMapLabel>& Labels() const { return labels_; }

 private:
  const BaseMapSet& set_;
  std::set<uint32_t> handled_;
  std::set<std::string> placedTexts_;
  std::vector<PlacedMapLabel> labels_;
};

}  // namespace kestra
