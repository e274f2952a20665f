#include "display/map/ShapeRecorder.h"

namespace kestra {

void ShapeRecorder::Add(const MapFeature& feature, std::span<const IntPoint> ring, uint8_t value) {
  // A record is known by its index and the region (file or tile) it comes from.
  const bool sameFeature = open_ && feature.part > 0 && feature.recordIndex == record_ && feature.regionWest == region_;
  if (!sameFeature) {
    raster_.BeginShape(value);
    open_ = true;
    record_ = feature.recordIndex;
    region_ = feature.regionWest;
  }
  raster_.AddRing(ring);
}

}  // namespace kestra
