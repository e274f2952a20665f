#pragma once
#include "display/common/RgbColor.h"

namespace kestra {

// Legibility of text by the contrast ratio of the Web Content Accessibility Guidelines (2.x):
// (L1 + 0.05) / (L2 + 0.05) of the relative luminances, 1 to 21. A text reads at a glance from
// 4.5:1 against what lies directly behind it.
inline constexpr double kReadableContrast = 4.5;

// The relative luminance of an sRGB colour, 0 (black) to 1 (white).
double RelativeLuminance(const RgbColor& c);
// The ratio of the lighter to the darker colour, 1 to 21.
double ContrastRatio(const RgbColor& a, const RgbColor& b);

// What to put behind (or around) a text of colour `text`: `preferred` when it reads at 4.5:1,
// else black or white, whichever contrasts more (one of them always reaches 4.58:1).
RgbColor ReadableBacking(const RgbColor& text, const RgbColor& preferred);
// The same the other way: a text colour for `backing`, `preferred` when it reads.
inline RgbColor ReadableText(const RgbColor& backing, const RgbColor& preferred) {
  return ReadableBacking(backing, preferred);
}

}  // namespace kestra
