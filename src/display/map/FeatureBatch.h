#pragma once
#include <cstddef>
#include <utility>
#include <vector>

#include "terrain/MapFeatureSink.h"

namespace kestra {

// The features of one class as a reading offers them, kept with a copy of their vertices so
// that runs of them can be thinned, projected and recorded afterwards, each run on a worker.
// Labels and the cancel flag pass straight through to `next`, in the reading's order.
class FeatureBatch : public MapFeatureSink {
 public:
  explicit FeatureBatch(MapFeatureSink& next) : next_(next) {}

  void OnFeature(const MapFeature& feature) override;
  void OnElevationLabel(int elevationFt, double latDeg, double lonDeg) override {
    next_.OnElevationLabel(elevationFt, latDeg, lonDeg);
  }
  void OnPointLabel(uint32_t labelId, double latDeg, double lonDeg) override {
    next_.OnPointLabel(labelId, latDeg, lonDeg);
  }
  bool Cancelled() const override { return next_.Cancelled(); }

  size_t Size() const { return features_.size(); }
  size_t Vertices() const { return values_.size() / 2; }
  // About `count` runs [first, end) of the features in order, of about as many vertices each;
  // a run ends only where a record ends, so that the parts of a feature stay together.
  std::vector<std::pair<size_t, size_t>> Runs(int count) const;
  // Offers the features [first, end) to `sink`, in order; stops when it is cancelled.
  void Replay(size_t first, size_t end, MapFeatureSink& sink) const;

 private:
  std::vector<MapFeature> features_;  // their vertices: values_ from starts_[i] to starts_[i + 1]
  std::vector<size_t> starts_{0};
  std::vector<float> values_;
  MapFeatureSink& next_;
};

}  // namespace kestra
