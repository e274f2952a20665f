#pragma once
#include <string>

#include "core/Units.h"

namespace kestra {

// The cross-track text of the instrument pages: "1.2 nm >" (aircraft left of the course,
// steer right) or "1.2 nm <" in `unit` from 0.1 on, below that in feet ("304 ft >") or, with
// kilometres, metres ("93 mt <"); "0 ft" / "0 mt" on the line. `xtkNm` is positive when the
// aircraft is left of the course.
std::string CrossTrackText(double xtkNm, DistanceUnit unit);

// A text drawn with a direction glyph: a trailing " >", " <", " ^" or " v" becomes the glyph.
struct GlyphText {
  enum Glyph { kNone = -1, kLeft = 0, kRight = 1, kUp = 2, kDown = 3 };
  std::string text;
  Glyph glyph = kNone;
};
GlyphText SplitGlyph(const std::string& text);

}  // namespace kestra
