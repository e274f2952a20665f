#pragma once
#include <string>

namespace kestra {

// The direction glyphs of the guidance texts, in the order of the glyph image list.
enum DirectionGlyph : int { kGlyphNone = -1, kGlyphLeft = 0, kGlyphRight = 1, kGlyphUp = 2, kGlyphDown = 3 };

// A guidance text as drawn: the words, then the arrow glyph standing for its last sign.
struct GlyphText {
  std::string text;
  int glyph = kGlyphNone;
  friend bool operator==(const GlyphText&, const GlyphText&) = default;
};

// The cross-track text, x in nm, positive when the aircraft is left of the course: tenths of
// the distance unit from 0.1 on ("1.2 nm >"), below that whole feet ("304 ft >") or metres in
// kilometre units ("93 mt <"); "0 ft" / "0 mt" exactly on the course.
std::string CrossTrackText(double crossTrackNm);

// The height above a glide path as text: "%d ft ^" below it (climb), "%d ft v" above, "0 ft".
std::string HeightAbovePathText(int heightFt);

// A text ending in " >", " <", " ^" or " v" loses those two characters for its arrow glyph.
GlyphText SplitGlyph(const std::string& text);

// The required vertical speed in feet per minute, "-3000+" and "2000+" beyond the scale.
std::string VerticalSpeedText(int feetPerMinute);

}  // namespace kestra
