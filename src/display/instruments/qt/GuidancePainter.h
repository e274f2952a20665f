#pragma once
#include <QColor>
#include <QFont>
#include <QPainter>
#include <QPen>
#include <string>

#include "display/common/ColorTable.h"
#include "display/common/DisplayFonts.h"
#include "display/common/PageGeometry.h"
#include "display/common/qt/DirectionGlyphs.h"
#include "display/instruments/GuidanceValues.h"
#include "display/instruments/TrackBox.h"

namespace kestra {

// The guidance displays over the map: the track box, the approach needles and the
// vertical-navigation indicator with its "DVS", and the texts with their direction arrows.
// Colours, fonts and the text metrics the layouts need are taken when the painter is
// (re)built.
class GuidancePainter {
 public:
  GuidancePainter(const ColorTable& colors, const DisplayFonts& fonts);
  // After a scheme or font change.
  void Rebuild(const DisplayFonts& fonts);

  // The track box with its top at `top`, centred on `centreX`.
  void DrawTrackBox(QPainter& p, int centreX, int top, double track) const;
  // Where DrawTrackBox draws.
  PixelRect TrackBoxAt(int centreX, int top) const {
    return TrackBoxRect(centreX, top, trackBoxHalfWidth_, trackBoxHeight_);
  }
  // The top that puts the track box on the arc's top edge, for an arc whose gap is `gap`.
  int TrackBoxTopOnArc(int gap) const { return gap - trackBoxHeight_ / 2 + 3; }
  // Needles (or the vnav bar), scale and texts around `centre`.
  void DrawGuidance(QPainter& p, IntPoint centre, int pageUnit, const std::string& verticalText,
                    const std::string& crossTrackText, int verticalOffset, int lateralOffset, bool vnavStyle) const;
  // The approach display at the aircraft's place.
  void DrawApproachGuidance(QPainter& p, IntPoint centre, const ApproachInputs& inputs) const;
  // The vertical-navigation indicator right of the page's middle with the required vertical
  // speed under "DVS"; the scale stands even without a value.
  void DrawVnavIndicator(QPainter& p, const PageGeometry& page, const VnavInputs& inputs) const;
  // The same, only while an altitude constraint lies ahead: what the pages with the map
  // overlays draw last.
  void DrawVnavWhenAhead(QPainter& p, const PageGeometry& page, const VnavInputs& inputs) const {
    if (inputs.targetAltitudeFt != kNoAltitude) DrawVnavIndicator(p, page, inputs);
  }
  // A text with its arrow glyph in the painter's font, opaque on the land colour, its
  // top-left at `at`; the glyph at `glyphOffset` from the text's top-right corner.
  void DrawGlyphText(QPainter& p, QPoint at, const std::string& text, QPoint glyphOffset) const;
  // The direction arrows after the guidance texts, for the other displays that show them.
  const DirectionGlyphs& Glyphs() const { return glyphs_; }

 private:
  const ColorTable& colors_;
  QFont normal_;
  QFont trackFont_;
  QFont caption_;
  int trackBoxHalfWidth_ = 0;
  int trackBoxHeight_ = 0;
  QColor line_, needle_, track_, land_, background_;
  QPen needlePen_, scalePen_;
  DirectionGlyphs glyphs_;
};

}  // namespace kestra
