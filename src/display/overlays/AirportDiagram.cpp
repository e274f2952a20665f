/*
 * Builds the title and runway-end labels of an airport diagram, places them and finds the one
 * under a point. The constructor makes the texts, and Layout has to run before the hit tests,
 * which compare against the rectangles it fills. Labels come in pairs, two to a runway, and Layout
 * takes even indexes as the left column and odd ones as the right.
 */
#include "display/overlays/AirportDiagram.h"

#include <algorithm>

#include "display/overlays/InfoBox.h"

namespace kestra {

AirportDiagram::AirportDiagram(std::string airportKey, const AirportDetails& details, int elevationFt)
    : airportKey_(std::move(airportKey)) {
  // The first information frequency found, then the first tower or traffic frequency.
  for (const char* type : {"ATIS", "AWOS", "ASOS"})
    if (details.AppendFrequency(type, title_)) break;
  for (const char* type : {"TWR", "CTAF", "UNIC", "INFO", "RDO"})
    if (details.AppendFrequency(type, title_)) break;
  if (elevationFt != kNoAltitude) {
    if (!title_.empty()) title_ += "\n";
    title_ += std::to_string(elevationFt) + " msl";
  }
  for (const RunwayRecord& runway : details.runways) {
    for (bool high : {false, true}) {
      // This leaves only the inner loop, but a full list stops the later runways here too.
      if (labels_.size() >= kMaxLabels) break;
      // The first character tells whether this end has a position.
      labels_.push_back((runway.HasEndPosition(high) ? "+" : "-") + runway.EndIdent(high));
    }
  }
  // Equal sizes let Layout and HitTest use one index for both lists.
  labelRects_.resize(labels_.size());
}

void AirportDiagram::Layout(const Measure& measure, int left, int pageHeight) {
  int w = 0;
  int h = 0;
  int base = pageHeight;
  titleRect_ = {};
  if (!title_.empty()) {
    measure(title_, w, h);
    titleRect_ = {left, pageHeight - 5 - h, left + w, pageHeight - 5};
    base = titleRect_.top;
  }
  int rowHeight = 0;
  measure("12", w, rowHeight);
  int firstColumn = 0;
  // Steps over the left column only; its widest name decides where the right column starts.
  for (size_t i = 0; i < labels_.size(); i += 2) {
    measure(EndName(labels_[i]), w, h);
    firstColumn = std::max(firstColumn, w);
  }
  const int n = static_cast<int>(labels_.size());
  for (int i = 0; i < n; ++i) {
    measure(EndName(labels_[i]), w, h);
    const int k = i / 2;
    const int x = i % 2 == 0 ? left : left + firstColumn + 5;
    // Rows are stacked upwards from the base. With four labels, rows 15 high and the base at 500,
    // they start at 460 and 480.
    const int y = base - ((n - 2 * k) / 2) * (rowHeight + 5);
    labelRects_[i] = {x, y, x + w, y + rowHeight};
  }
}

bool AirportDiagram::HitTest(int x, int y) {
  for (size_t i = 0; i < labels_.size(); ++i) {
    if (Contains(labelRects_[i], x, y)) {
      clickedLabel_ = labels_[i];
      return true;
    }
  }
  // A miss forgets the earlier label, so the stored one belongs to the latest test.
  clickedLabel_.clear();
  return false;
}

bool AirportDiagram::TitleHit(int x, int y) const { return Contains(titleRect_, x, y); }

}  // namespace kestra
