#pragma once
#include <QColor>
#include <QFont>
#include <QPainter>
#include <string>
#include <vector>

#include "display/common/ColorTable.h"
#include "display/common/DisplayFonts.h"
#include "display/overlays/AirportDiagram.h"
#include "display/overlays/DmeLabels.h"
#include "display/overlays/InfoBox.h"
#include "display/overlays/OverlayGeometry.h"
#include "navdb/NavRecord.h"

namespace kestra {

// Draws what lies over the map pages: the aircraft, the airport diagram, the DME labels, the
// info box of a tapped navaid with its soft buttons, the blinking receiver status and the edit
// mode's north arrow. Geometry and texts come from the overlay
// model; colours and fonts are taken when the painter is (re)built.
class MapOverlayPainter {
 public:
  MapOverlayPainter(const ColorTable& colors, const DisplayFonts& fonts);
  void Rebuild(const DisplayFonts& fonts);

  void DrawAircraft(QPainter& p, const AircraftFigure& figure) const;
  void DrawNorthArrow(QPainter& p, const NorthArrow& arrow) const;
  // The receiver's status text centred on the page, red on the land colour.
  void DrawStatus(QPainter& p, QSize page, const std::string& text) const;
  // The info box of `record` next to `labelPoint`; returns where its parts went.
  InfoBoxLayout DrawInfoBox(QPainter& p, const NavRecord& record, IntPoint labelPoint, QSize page, bool editMode,
                            bool inPlan, const std::string& distanceText) const;
  // The DME labels, stacked upward from the bottom-right corner; returns the text height.
  int DrawDmeLabels(QPainter& p, QSize page, const std::vector<std::string>& texts) const;
  void DrawDiagram(QPainter& p, const AirportDiagram& diagram) const;
  // Measures texts in the diagram's font.
  AirportDiagram::Measure DiagramMeasure() const;

 private:
  void DrawButton(QPainter& p, const PixelRect& r, const QString& glyph) const;

  const ColorTable& colors_;
  QFont normal_, small_, large_;
  QColor airplane_, needle_, background_, land_, infoBackground_, infoText_, danger_;
};

}  // namespace kestra
