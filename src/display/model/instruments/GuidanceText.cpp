/*
 * Turns guidance values into short texts and splits off the sign that stands for an arrow. An
 * offset that is not zero ends in a space and one of > < ^ v, and SplitGlyph looks for exactly
 * that ending, so the two sides must change together.
 */
#include "display/model/instruments/GuidanceText.h"

#include <cmath>
#include <cstdio>

#include "core/Units.h"

namespace kestra {

namespace {

constexpr double kCrossTrackFeetPerNm = 6076.115;
constexpr double kMetresPerNm = 1852.0;
constexpr int kKilometres = 2;

// A whole number of small units with its side, "0 <unit>" exactly on the line.
std::string SmallOffsetText(double value, const char* unit) {
  char text[48];
  if (value == 0) std::snprintf(text, sizeof text, "0 %s", unit);
  else std::snprintf(text, sizeof text, "%.0f %s %c", std::fabs(value), unit, value > 0 ? '>' : '<');
  return text;
}

}  // namespace

std::string CrossTrackText(double x) {
  // The limit is in nautical miles whatever the display unit. Below it, 0.02 nm is 121.5 ft and
  // reads "122 ft >".
  if (std::fabs(x) >= 0.1) {
    std::string label;
    const double shown = ToDisplayUnit(std::fabs(x), &label);
    char text[64];
    std::snprintf(text, sizeof text, "%.1f %s %c", shown, label.c_str(), x >= 0 ? '>' : '<');
    return text;
  }
  if (GetDistanceUnit() == kKilometres) return SmallOffsetText(x * kMetresPerNm, "mt");
  return SmallOffsetText(x * kCrossTrackFeetPerNm, "ft");
}

std::string HeightAbovePathText(int heightFt) {
  char text[32];
  if (heightFt < 0) std::snprintf(text, sizeof text, "%d ft ^", -heightFt);
  else if (heightFt == 0) std::snprintf(text, sizeof text, "0 ft");
  else std::snprintf(text, sizeof text, "%d ft v", heightFt);
  return text;
}

GlyphText SplitGlyph(const std::string& text) {
  // The size test keeps the index from going below zero, and the space test leaves a word that
  // merely ends in v whole.
  if (text.size() >= 2 && text[text.size() - 2] == ' ') {
    const char last = text.back();
    const int glyph = last == '<' ? kGlyphLeft : last == '>' ? kGlyphRight : last == '^' ? kGlyphUp : last == 'v' ? kGlyphDown : kGlyphNone;
    if (glyph != kGlyphNone) return {text.substr(0, text.size() - 2), glyph};
  }
  return {text, kGlyphNone};
}

std::string VerticalSpeedText(int fpm) {
  // The limits themselves are still printed as numbers: -3000 gives "-3000", -3001 gives "-3000+".
  if (fpm < -3000) return "-3000+";
  if (fpm > 2000) return "2000+";
  return std::to_string(fpm);
}

}  // namespace kestra
