#pragma once
#include <QFont>
#include <QImage>
#include <QRect>
#include <atomic>
#include <memory>
#include <vector>

#include "display/map/FrameProjection.h"
#include "display/map/LabelPicture.h"
#include "display/map/MapStyle.h"
#include "display/map/RasterList.h"
#include "terrain/BaseMapSet.h"
#include "terrain/MapLabelCollector.h"
#include "terrain/TerrainRamp.h"

namespace kestra {

class WorkerPool;

// The base map of one frame: an 8-bit bitmap of the frame's size whose pixel values are map
// palette indexes, drawn on the render thread from the base-map files of the frame's area.
class BaseMapLayer : public MapFeatureSink {
 public:
  BaseMapLayer(const FrameProjection& projection, BaseMapSet& set, const std::atomic<bool>& cancel,
               const QFont& labelFont, const QColor& labelColour, bool metres, WorkerPool* workers = nullptr,
               const QColor& labelHalo = Qt::white);

  // Draws every class the internal mask allows; false when nothing was drawn (map off, no
  // files for the area, or cancelled).
  bool Build(uint32_t internalMask);

  const QImage& Bitmap() const { return bitmap_; }
  int MaxElevation() const { return maxElevation_; }
  int Rejected() const { return rejected_; }
  // The names and spot heights placed for the frame.
  const MapLabelCollector& Labels() const { return labels_; }
  // The same, drawn: each anchored at its frame position, the picture's point at the top-left
  // of its text box. The pages place them with their other labels and copy them upright, so
  // that names stay readable on pages turned with the track.
  struct PlacedPicture {
    IntPoint frame;
    LabelPicture picture;
    std::string text;
    bool spotHeight = false;
  };
  const std::vector<PlacedPicture>& LabelPictures() const { return pictures_; }

  void OnFeature(const MapFeature& feature) override;
  void OnElevationLabel(int elevationFt, double latDeg, double lonDeg) override;
  void OnPointLabel(uint32_t labelId, double latDeg, double lonDeg) override;
  bool Cancelled() const override { return cancel_.load(std::memory_order_relaxed); }

 private:
  void DrawPass(const BaseMapSelection& selection, int pass, uint32_t mask);
  void BeginClass(int featureClass, int pass, uint32_t mask);
  void Flush();
  void DrawBoundaries();
  void DrawLabels();
  IntPoint Project(float lat, float lon) const { return projection_.GeoToFrame(lat, lon); }

  const FrameProjection& projection_;
  BaseMapSet& set_;
  const std::atomic<bool>& cancel_;
  QFont labelFont_;
  QColor labelColour_;
  QColor labelHalo_;
  bool metres_;
  std::vector<PlacedPicture> pictures_;
  QImage bitmap_;
  std::unique_ptr<RampColour> ramp_;
  MapLabelCollector labels_;
  // Spot heights placed so far: one that would overlap an earlier one is left out, so a
  // speckled elevation model does not bury the map under its heights.
  std::vector<QRect> spotHeights_;
  int maxElevation_ = 0;
  int rejected_ = 0;

  // The class being drawn.
  int class_ = 0;
  int pass_ = 0;
  bool filled_ = false;
  bool labelled_ = false;
  bool collectBoundaries_ = false;
  // The drawing, recorded in order and drawn by the workers at the end. Parts of one filled
  // feature form one shape, so that holes cut their outline.
  WorkerPool* workers_;
  RasterList raster_;
  bool shapeOpen_ = false;
  uint32_t shapeRecord_ = 0;
  double shapeRegion_ = 0;
  int lineWidth_ = 1;
  uint8_t value_ = 0;
  std::vector<IntPoint> points_;
  std::vector<std::vector<IntPoint>> boundaries_;
};

}  // namespace kestra
