#pragma once
#include <QColor>
#include <QFont>
#include <QPainter>
#include <QPen>
#include <string>
#include <vector>

#include "display/model/instruments/EfisArc.h"
#include "display/model/instruments/GuidanceValues.h"
#include "display/common/qt/DirectionGlyphs.h"
#include "display/common/ColorTable.h"
#include "display/common/DisplayFonts.h"
#include "display/common/PageGeometry.h"

namespace kestra {

// The guidance displays over the map: the EFIS arc, the track box, the approach needles and
// the vertical-navigation indicator with its "DVS". Colours, fonts and the text metrics the
// layouts need are taken when the painter is (re)built.
class InstrumentPainter {
 public:
  InstrumentPainter(const ColorTable& colors, const DisplayFonts& fonts);
  // After a scheme or font change.
  void Rebuild(const DisplayFonts& fonts);

  // The arc, its ticks and labels, the bearing pointer, the track box on the arc's top and
  // the cross-track text under the aircraft (when the track and cross-track are known).
  void DrawEfisArc(QPainter& p, const EfisArc& arc, double track, double bearing, double crossTrackNm,
                   DistanceUnit unit) const;
  // Where the arc's numerals go at `track`, for the map's labels to keep clear.
  std::vector<PixelRect> ArcNumeralBoxes(const EfisArc& arc, double track) const;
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
  // The direction arrows after the guidance texts, for the other displays that show them.
  const DirectionGlyphs& Glyphs() const { return glyphs_; }
  // The vertical-navigation indicator right of the page's middle with the required vertical
  // speed under "DVS"; the scale stands even without a value.
  void DrawVnavIndicator(QPainter& p, const PageGeometry& page, const VnavInputs& inputs) const;

 private:
  // A text with its arrow glyph, opaque on the land colour, its top-left at `at`; the glyph
  // at `glyphOffset` from the text's top-right corner.
  void DrawGlyphText(QPainter& p, QPoint at, const std::string& text, QPoint glyphOffset) const;

  const ColorTable& colors_;
  QFont normal_;
  QFont trackFont_;
  QFont caption_;
  int labelBoxWidth_ = 0;
  int labelBoxHeight_ = 0;
  int trackBoxHalfWidth_ = 0;
  int trackBoxHeight_ = 0;
  QColor line_, numeral_, needle_, track_, land_, background_;
  QPen tickPen_, bearingPen_, needlePen_, scalePen_;
  DirectionGlyphs glyphs_;
};

}  // namespace kestra
