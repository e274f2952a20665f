#pragma once
#include <vector>

#include "terrain/MapFeatureSink.h"
#include "terrain/VertexThinner.h"

namespace kestra {

// A sink that thins every feature part for its frame and passes on the kept vertices to
// the next sink; rejected parts go no further. Labels pass through unchanged.
class ThinningSink : public MapFeatureSink {
 public:
  ThinningSink(const MapArea& frameDeg, int detail, MapFeatureSink& next)
      : thinner_(frameDeg), detail_(detail), next_(next) {}

  void OnFeature(const MapFeature& feature) override;
  void OnElevationLabel(int elevationFt, double latDeg, double lonDeg) override {
    next_.OnElevationLabel(elevationFt, latDeg, lonDeg);
  }
  void OnPointLabel(uint32_t labelId, double latDeg, double lonDeg) override {
    next_.OnPointLabel(labelId, latDeg, lonDeg);
  }
  bool Cancelled() const override { return next_.Cancelled(); }
  void SetDetail(int detail) { detail_ = detail; }
  int Rejected() const { return rejected_; }

 private:
  VertexThinner thinner_;
  int detail_;
  MapFeatureSink& next_;
  std::vector<float> kept_;
  int rejected_ = 0;
};

}  // namespace kestra
