#pragma once
#include <QFontMetrics>
#include <QPainter>

#include "display/map/MapStyle.h"
#include "navdb/airspace/AirspaceDrawing.h"

namespace kestra {

// Label sizes in the frame's font, for the airspace layer to place its label boxes.
class QtLabelMetrics : public LabelMetrics {
 public:
  explicit QtLabelMetrics(const QFont& font) : metrics_(font) {}
  int TextWidth(std::string_view line) const override;
  int LineHeight() const override { return metrics_.height(); }

 private:
  QFontMetrics metrics_;
};

// Paints what the airspace layer worked out: the strokes (dashed where it says so), then the
// labels in their outline's colour on an opaque background. Nothing is decided here.
void PaintAirspace(QPainter& painter, const AirspaceDrawing& drawing, const MapStyle& style);
// The strokes alone.
void PaintAirspaceStrokes(QPainter& painter, const AirspaceDrawing& drawing, const MapStyle& style);
// One label with the top-left corner of its box at `topLeft`, on a box of the colour its own
// colour reads on.
void PaintAirspaceLabel(QPainter& painter, const AirspaceLabel& label, const std::string& backgroundKey,
                        const MapStyle& style, QPoint topLeft);

}  // namespace kestra
