#pragma once
#include <QColor>
#include <QFont>
#include <memory>
#include <string>

#include "display/common/ColorTable.h"
#include "display/common/DisplayFonts.h"
#include "display/common/MapPalette.h"

namespace kestra {

// The colours and fonts one frame draws with, taken from the scheme when the frame is made so
// that a scheme change applies to the next frame and a frame never sees half a scheme.
struct MapStyle {
  MapPalette palette;
  QColor background, land, grid, flightPlan, flightPlanActive, track, airport, vor, fix, ndb, navaidSelected;
  QColor runway, runwayHeading, classB, classC, classD, classX, sua, road, obsDanger, obsCaution;
  QFont normalFont;
  QFont statusFont;
  QFont labelFont;  // base-map labels
  std::shared_ptr<const SchemeEntries> scheme;  // the scheme itself, for colours named by key

  // The scheme's colour of `key` ("map.class_d", "geo.land", ...); black when absent.
  QColor Colour(const std::string& key) const {
    return scheme ? ToQColor(ColorTable::ColorIn(*scheme, key)) : QColor(Qt::black);
  }

  static MapStyle From(const ColorTable& table, const FontDescription& normal, const FontDescription& status);
  static QColor ToQColor(const RgbColor& c) { return QColor(c.red, c.green, c.blue); }
  static QFont ToQFont(const FontDescription& d);
};

}  // namespace kestra
