#pragma once
#include <cairo.h>

#include "AttitudeSentence.h"

namespace vanta {

// What the instrument shows besides the attitude itself.
enum class AttitudeHealth { kGood, kStale, kNoData };

// Draws the artificial horizon into a rectangle of a cairo context: sky and ground split at
// the horizon, the pitch ladder, the roll scale with its pointer, the fixed aircraft symbol,
// roll, pitch and heading read-outs, and a warning flag when the attitude is old. Without any
// attitude only a grey face with the flag, the scale and the symbol.
void PaintHorizon(cairo_t* cr, double left, double top, double width, double height, const Attitude& attitude,
                  AttitudeHealth health);

}  // namespace vanta
