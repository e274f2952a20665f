#pragma once
#include <cstdint>
#include <span>

#include "display/map/RasterList.h"
#include "terrain/MapFeatureSink.h"

namespace kestra {

// Records filled features into a raster list: the parts of one feature (its outline and the
// rings of its record) as one shape, so that its holes cut its outline.
class ShapeRecorder {
 public:
  explicit ShapeRecorder(RasterList& raster) : raster_(raster) {}
  // One part of `feature`, projected to `ring`, filled with `value`.
  void Add(const MapFeature& feature, std::span<const IntPoint> ring, uint8_t value);
  // The next part starts a shape of its own (a class or a file ends).
  void Close() { open_ = false; }

 private:
  RasterList& raster_;
  bool open_ = false;
  uint32_t record_ = 0;
  double region_ = 0;
};

}  // namespace kestra
