#pragma once
#include <QRect>
#include <QStaticText>
#include <string>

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
  // The identifier's text laid out once, on the user-interface thread at its first drawing.
  QStaticText text;

  bool Drawn() const { return rect.left() != kNotDrawn; }
};

}  // namespace kestra
