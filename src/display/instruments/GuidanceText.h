#pragma once
#include <string>

#include "display/common/CrossTrackText.h"

namespace kestra {

// The height above a glide path as text: "%d ft ^" below it (climb), "%d ft v" above, "0 ft".
std::string HeightAbovePathText(int heightFt);

// The required vertical speed in feet per minute, "-3000+" and "2000+" beyond the scale.
std::string VerticalSpeedText(int feetPerMinute);

}  // namespace kestra
