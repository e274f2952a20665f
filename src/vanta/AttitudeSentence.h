#pragma once
#include <optional>
#include <string_view>

namespace vanta {

// One attitude report of the module, in degrees: roll positive right wing down (-180..180),
// pitch positive nose up (-90..90), yaw the heading (0 up to 360).
struct Attitude {
  double roll = 0;
  double pitch = 0;
  double yaw = 0;
};

// Reads "$RPY,<roll>,<pitch>,<yaw>*hh": three decimal numbers and the exclusive-or of every
// character between '$' and '*' as two hexadecimal digits. A wrong or missing checksum, a
// field that is not a number or a value out of its range gives no attitude.
std::optional<Attitude> ParseAttitudeSentence(std::string_view sentence);

}  // namespace vanta
