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
  // files for the area, or cancelled). With `seed`, the layer of an earlier frame on the same
  // pixel grid, drawn alike (mask, terrain step, units, fonts), the pixels and labels the two
  // frames share are taken from it and only the rest of the area is read and drawn.
  bool Build(uint32_t internalMask, const BaseMapLayer* seed = nullptr);
  // How much of the last Build came from its seed, 0 ... 1.
  double SeededShare() const { return seededShare_; }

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
  // A label as the reading offers it, kept so that a later frame can take it over: a name's
  // identifier or a spot height's text, at a pixel of this frame, with the bounds (degrees) of
  // the feature or place it belongs to.
  struct Offer {
    uint32_t id = 0;        // 0: a spot height, `text`
    std::string text;
    IntPoint at;
    MapArea bounds;
  };
  struct PixelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool Empty() const { return x0 >= x1 || y0 >= y1; }
  };
  bool Compatible(const BaseMapLayer& seed, uint32_t mask) const;
  // The part of the bitmap the seed holds, less a margin along its edges (where its lines were
  // cut at its own area); empty when the seed cannot serve.
  PixelRect SeedOverlap(const BaseMapLayer& seed) const;
  void TakeFromSeed(const BaseMapLayer& seed, const PixelRect& overlap);
  // Reads and draws the classes for one part of the bitmap (the whole of it without a seed).
  void DrawPart(const BaseMapSelection& frameSelection, const PixelRect& part, bool whole, uint32_t mask);
  void PlaceOffers();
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
  // Spot heights placed so far (see PlaceOffers).
  std::vector<QRect> spotHeights_;
  int maxElevation_ = 0;
  int rejected_ = 0;
  uint32_t mask_ = 0;
  double seededShare_ = 0;
  MapArea readArea_;  // the area the part being drawn is read and thinned for
  std::vector<Offer> offers_;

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
