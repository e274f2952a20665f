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
  bool towered = false;  // an airport whose tower is known to be there
  std::string second;  // the airport identifier (airportId) for airports
  // What a tap hits: the identifier's box where the page placed it, else the symbol's.
  QRect rect{kNotDrawn, 0, 0, 0};
  // The symbol and the identifier drawn once: the symbol and the text in the navaid's colour
  // when the frame collects it, the text in the highlight colour at its first use.
  LabelPicture picture, text, highlighted;

  bool Drawn() const { return rect.left() != kNotDrawn; }
};

}  // namespace kestra
