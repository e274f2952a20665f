/*
 * Measures how well two colours stand apart, going from 8-bit channels through linear light to
 * luminance and a ratio, and picks a backing that keeps a text legible.
 */
#include "display/common/Contrast.h"

#include <cmath>

namespace kestra {
namespace {

double Linear(uint8_t channel) {
  const double c = channel / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

}  // namespace

double RelativeLuminance(const RgbColor& c) {
  return 0.2126 * Linear(c.red) + 0.7152 * Linear(c.green) + 0.0722 * Linear(c.blue);
}

double ContrastRatio(const RgbColor& a, const RgbColor& b) {
  const double la = RelativeLuminance(a), lb = RelativeLuminance(b);
  // The 0.05 keeps the divisor above zero: white against black gives 1.05 / 0.05 = 21.
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

RgbColor ReadableBacking(const RgbColor& text, const RgbColor& preferred) {
  if (ContrastRatio(text, preferred) >= kReadableContrast) return preferred;
  constexpr RgbColor black{0, 0, 0}, white{255, 255, 255};
  // White text on yellow reaches only about 1.07, so yellow is refused and black, at 21, is
  // returned.
  return ContrastRatio(text, black) >= ContrastRatio(text, white) ? black : white;
}

}  // namespace kestra
