/*
 * Forwards a feature only if the thinner accepts it, with its vertices replaced by the kept ones.
 */
#include "terrain/ThinningSink.h"

namespace kestra {

void ThinningSink::OnFeature(const MapFeature& feature) {
  if (!thinner_.Thin(feature, detail_, kept_)) {
    ++rejected_;
    return;
  }
  MapFeature thinned = feature;
  thinned.values = kept_;
  next_.OnFeature(thinned);
}

}  // namespace kestra
