/*
 * Writes a cross-track distance as text with a direction mark at its end, and splits such a mark
 * off again so that it can be drawn as a glyph. The two depend on the same form: one space, then
 * the mark as the last character.
 */
#include "display/common/CrossTrackText.h"

#include <cmath>
#include <cstdio>

#include "core/Units.h"

namespace kestra {

namespace {

// The guidance displays round cross-track with this factor (not the exact 6076.1155).
constexpr double kCrossTrackFeetPerNm = 6076.115;
constexpr double kMetresPerNm = 1852.0;

std::string Format(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// "0 ft", or the whole amount with the side it is on.
std::string Small(double value, const char* unit) {
  if (value == 0) return std::string("0 ") + unit;
  return Format("%.0lf ", std::fabs(value)) + unit + (value > 0 ? " >" : " <");
}

}  // namespace

std::string CrossTrackText(double x, DistanceUnit unit) {
  // The limit is tested in nautical miles whatever the unit, so the metres below it run up to 185
  // (0.1 * 1852 = 185.2).
  if (std::fabs(x) >= 0.1) {
    std::string label;
    double shown = ToDisplayUnit(std::fabs(x), unit, &label);
    return Format("%.1lf ", shown) + label + (x >= 0 ? " >" : " <");
  }
  if (unit == DistanceUnit::kKilometres) return Small(x * kMetresPerNm, "mt");
  return Small(x * kCrossTrackFeetPerNm, "ft");
}

GlyphText SplitGlyph(const std::string& text) {
  GlyphText out{text, GlyphText::kNone};
  // The size is tested first because size() - 2 would wrap round for a shorter text. A text such
  // as 0 ft has no space there and comes back whole.
  if (text.size() < 2 || text[text.size() - 2] != ' ') return out;
  switch (text.back()) {
    case '<': out.glyph = GlyphText::kLeft; break;
    case '>': out.glyph = GlyphText::kRight; break;
    case '^': out.glyph = GlyphText::kUp; break;
    case 'v': out.glyph = GlyphText::kDown; break;
    default: return out;
  }
  // The space goes with the mark: 1.2 nm > becomes 1.2 nm with kRight.
  out.text.resize(text.size() - 2);
  return out;
}

}  // namespace kestra
