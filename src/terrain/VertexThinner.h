#pragma once
#include <vector>

#include "terrain/MapArea.h"
#include "terrain/MapFeatureSink.h"

namespace kestra {

// Thins and pre-clips the vertices of base-map features against one frame before they are
// projected: at detail level d, d vertices are dropped before each one taken (none for
// features of fewer than 5 vertices, a closed ring's repeated first vertex not counted); the
// first and last vertex and those on the edge of their file's region (where they join the
// neighbouring file) are always taken. Of each run
// of taken vertices in one outside region of the frame (nine-region codes) only the first
// and the last stay, and a feature lying wholly beyond one side of the frame is rejected.
class VertexThinner {
 public:
  // A vertex this close (radians) to its region's edge is an edge vertex.
  static constexpr double kEdgeTolerance = 3.930921738725967e-6;

  explicit VertexThinner(const MapArea& frameDeg);

  // False when the feature is rejected whole; otherwise `out` holds the kept (longitude,
  // latitude) values in order.
  bool Thin(const MapFeature& feature, int detail, std::vector<float>& out) const;

  // Nine-region code of a vertex: 0 inside, else bits left 1, right 2, below 4, above 8.
  int RegionCode(double lon, double lat) const;

 private:
  double west_;
  double width_;
  double south_;
  double north_;
};

}  // namespace kestra
