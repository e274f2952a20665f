/*
 * Packs the vertices of many features end to end in one array, cuts the list into runs of similar
 * size, and replays a run with each feature pointed back at its slice.
 */
#include "display/map/FeatureBatch.h"

#include <algorithm>

namespace kestra {

void FeatureBatch::OnFeature(const MapFeature& feature) {
  MapFeature kept = feature;
  // The caller's span is dropped, and Replay sets it from starts_, because values_ may move as it
  // grows.
  kept.values = {};
  features_.push_back(kept);
  values_.insert(values_.end(), feature.values.begin(), feature.values.end());
  starts_.push_back(values_.size());
}

std::vector<std::pair<size_t, size_t>> FeatureBatch::Runs(int count) const {
  std::vector<std::pair<size_t, size_t>> runs;
  const size_t n = features_.size();
  if (n == 0) return runs;
  // 100 floats for 4 runs give a share of 26; the + 1 keeps it above zero.
  const size_t share = values_.size() / static_cast<size_t>(std::max(1, count)) + 1;
  size_t first = 0;
  for (size_t i = 1; i <= n; ++i) {
    const bool recordEnds = i == n || features_[i].part == 0;
    if (recordEnds && (i == n || starts_[i] - starts_[first] >= share)) {
      runs.emplace_back(first, i);
      first = i;
    }
  }
  return runs;
}

void FeatureBatch::Replay(size_t first, size_t end, MapFeatureSink& sink) const {
  for (size_t i = first; i < end && i < features_.size(); ++i) {
    if (((i - first) & 63) == 0 && sink.Cancelled()) return;
    MapFeature f = features_[i];
    f.values = std::span<const float>(values_.data() + starts_[i], starts_[i + 1] - starts_[i]);
    sink.OnFeature(f);
  }
}

}  // namespace kestra
