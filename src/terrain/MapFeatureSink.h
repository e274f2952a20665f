#pragma once
#include <cstdint>
#include <span>

#include "terrain/MapArea.h"

namespace kestra {

// One 28-byte feature record of a section.
struct FeatureRecord {
  float size = 0;  // square degrees
  float west = 0;
  float east = 0;
  float south = 0;
  float north = 0;
  uint16_t value = 0;       // elevation in feet (class 4), label offset (others)
  uint16_t ringsBytes = 0;  // length of the additional rings block
  uint32_t dataWord = 0;    // vertex data offset; bit 31 a flag for the drawing
};

// One part (outline or additional ring) of a feature read from a map file.
struct MapFeature {
  int featureClass = 0;
  uint32_t recordIndex = 0;
  FeatureRecord record;
  bool hasLabel = false;  // a label offset other than 0
  uint32_t labelId = 0;
  bool flag = false;
  int part = 0;  // 0 the outline, 1... the additional rings
  // Region of the map file or tile the feature comes from, in radians: vertices on its
  // edges join the neighbouring file and are never thinned away.
  double regionWest = 0;
  double regionEast = 0;
  double regionSouth = 0;
  double regionNorth = 0;
  // Vertex values, in pairs (longitude, latitude) in radians.
  std::span<const float> values;
};

// Receives what a class read finds. Called on the reading thread.
class MapFeatureSink {
 public:
  virtual ~MapFeatureSink() = default;
  virtual void OnFeature(const MapFeature& feature) = 0;
  // An elevation band too small to draw at this scale, offered as a spot-height label.
  virtual void OnElevationLabel(int /*elevationFt*/, double /*latDeg*/, double /*lonDeg*/) {}
  // A populated place of a point block.
  virtual void OnPointLabel(uint32_t /*labelId*/, double /*latDeg*/, double /*lonDeg*/) {}
  // Polled between records, so that a frame that is no longer wanted stops quickly.
  virtual bool Cancelled() const { return false; }
};

}  // namespace kestra
