#pragma once
#include <functional>
#include <string>
#include <vector>

#include "display/common/PixelShapes.h"
#include "navdb/AirportDetails.h"

namespace kestra {

// The airport diagram shown while flying to an airport: its frequency and elevation above the
// page's bottom-left corner and a button for each runway end, low ends in the first column,
// high ends in the second. An end with a runway extension is marked "+" (framed), one without
// "-". A tap on an end selects it for the approach; a tap on the title closes the diagram.
class AirportDiagram {
 public:
  static constexpr size_t kMaxLabels = 10;

  // Measures a text (lines separated by "\n"): width and height in pixels.
  using Measure = std::function<void(const std::string& text, int& width, int& height)>;

  // `elevationFt` kNoAltitude when unknown.
  AirportDiagram(std::string airportKey, const AirportDetails& details, int elevationFt);

  // Stacks the rows upward from `bottom`, the columns from `left`.
  void Layout(const Measure& measure, int left, int bottom);
  // The end under (x, y): ClickedLabel() is its label (with its mark); false and empty
  // otherwise.
  bool HitTest(int x, int y);
  bool TitleHit(int x, int y) const;

  const std::string& AirportKey() const { return airportKey_; }
  const std::string& Title() const { return title_; }
  const PixelRect& TitleRect() const { return titleRect_; }
  const std::vector<std::string>& Labels() const { return labels_; }
  const std::vector<PixelRect>& LabelRects() const { return labelRects_; }
  const std::string& ClickedLabel() const { return clickedLabel_; }
  // A label's runway-end name, without its mark.
  static std::string EndName(const std::string& label) { return label.empty() ? label : label.substr(1); }
  static bool HasExtension(const std::string& label) { return !label.empty() && label[0] == '+'; }

 private:
  std::string airportKey_;
  std::string title_;
  PixelRect titleRect_;
  std::vector<std::string> labels_;
  std::vector<PixelRect> labelRects_;
  std::string clickedLabel_;
};

}  // namespace kestra
