#pragma once
#include <QColor>
#include <QFont>
#include <QPainter>
#include <QPen>
#include <vector>

#include "core/Units.h"
#include "display/common/ColorTable.h"
#include "display/common/DisplayFonts.h"
#include "display/instruments/qt/GuidancePainter.h"
#include "display/pages/efis/EfisArc.h"

namespace kestra {

// The EFIS page's arc over the map: its ticks and labels, the bearing pointer, the track box
// on the arc's top and the cross-track text under the aircraft. Colours and fonts are taken
// when the painter is (re)built.
class EfisArcPainter {
 public:
  EfisArcPainter(const ColorTable& colors, const DisplayFonts& fonts, const GuidancePainter& guidance);
  // After a scheme or font change (after the guidance painter's).
  void Rebuild(const DisplayFonts& fonts);

  // The cross-track text only when the track and cross-track are known.
  void Draw(QPainter& p, const EfisArc& arc, double track, double bearing, double crossTrackNm,
            DistanceUnit unit) const;
  // Where the arc's numerals and its track box go at `track`, for the map's labels to keep
  // clear.
  std::vector<PixelRect> NumeralBoxes(const EfisArc& arc, double track) const;

 private:
  const ColorTable& colors_;
  const GuidancePainter& guidance_;
  QFont normal_;
  int labelBoxWidth_ = 0;
  int labelBoxHeight_ = 0;
  QColor numeral_, numeralHalo_;
  QPen tickPen_, tickHaloPen_, bearingPen_;
};

}  // namespace kestra
