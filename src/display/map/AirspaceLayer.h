#pragma once
#include <QPainter>
#include <QRect>
#include <atomic>
#include <string>
#include <vector>

#include "display/map/AirspaceSource.h"
#include "display/map/FrameProjection.h"
#include "display/map/MapStyle.h"

namespace kestra {

// The airspace outlines of one frame with their altitude labels. Built on the render thread
// (below 250 nm), drawn and tapped on the user-interface thread once published.
class AirspaceLayer {
 public:
  AirspaceLayer(const FrameProjection& projection, const MapStyle& style) : projection_(projection), style_(style) {}

  void Build(AirspaceSource* source, int pageWidth, const std::atomic<bool>& cancel);
  bool Ready() const { return ready_.load(std::memory_order_acquire); }

  // `altitudeFt` the aircraft's altitude or last known one (kNoAltitude: no filtering);
  // `marginFt` the "IntelliBdryAlt" setting.
  void Draw(QPainter& p, QSize page, bool withoutBaseMap, int altitudeFt, int marginFt);
  // The information text of the first label containing the point; empty when none.
  std::string HitLabel(int x, int y) const;
  size_t Count() const { return Ready() ? items_.size() : 0; }

 private:
  struct Item {
    AirspaceShape shape;
    std::vector<std::vector<IntPoint>> frameParts;
    IntPoint corner1, corner2;
    QRect label{-20123, 0, 0, 0};
    std::string labelText;
  };
  const FrameProjection& projection_;
  const MapStyle& style_;
  std::vector<Item> items_;
  std::atomic<bool> ready_{false};
};

}  // namespace kestra
