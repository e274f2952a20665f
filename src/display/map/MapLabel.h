#pragma once
#include <QRect>
#include <string>

#include "display/map/LabelPicture.h"
#include "core/TrigTable.h"

namespace kestra {

// A navaid collected for a frame: what its symbol and label need, and where the label was
// drawn on the page for clicks.
struct MapLabel {
  static constexpr int kNotDrawn = -20123;

  std::string key;  // record key with its prefix
  int type = 0;     // record type bits
  IntPoint frame;   // frame pixel position
  uint32_t value = 0;  // usage byte (VOR, NDB, fix); for airports 1 when private
  std::string second;  // the airport identifier (airportId) for airports
  QRect rect{kNotDrawn, 0, 0, 0};
  // The symbol and identifier drawn once: in the navaid's colour when the frame collects it,
  // the others (in the highlight colour; text alone beside runways) at their first use.
  LabelPicture picture, highlighted, beside, besideHighlighted;

  bool Drawn() const { return rect.left() != kNotDrawn; }
};

}  // namespace kestra
