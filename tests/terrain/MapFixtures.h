/*
 * Builds simple map features for the terrain tests and records what a class read produces. Box,
 * Area and Band build on each other to describe rectangles in degrees, which a test adds to a
 * MapSheetData. RecordingSink is passed to the read and keeps copies of what it is offered, so the
 * results can be examined after the read has ended.
 */
#pragma once
#include <string>
#include <vector>

#include "terrain/MapFeatureSink.h"
#include "terrain/MapWriter.h"

namespace kestra::test {

// A closed rectangle outline in degrees.
inline std::vector<LonLat> Box(double west, double south, double east, double north) {
  // Runs counter-clockwise from the south-west corner and ends where it began, which makes five
  // points.
  return {{west, south}, {east, south}, {east, north}, {west, north}, {west, south}};
}

// The size field keeps its default; tests that depend on size set it themselves.
inline MapFeatureData Area(int featureClass, double west, double south, double east, double north,
                           std::string label = {}) {
  MapFeatureData f;
  f.featureClass = featureClass;
  f.rings = {Box(west, south, east, north)};
  f.label = std::move(label);
  return f;
}

inline MapFeatureData Band(double west, double south, double east, double north, int elevationFt) {
  // Class 4 is elevation. Its features are written to the .elv file, not the .map file.
  MapFeatureData f = Area(4, west, south, east, north);
  f.elevationFt = elevationFt;
  return f;
}

// Everything a class read offers, in order.
class RecordingSink : public MapFeatureSink {
 public:
  struct Part {
    int featureClass;
    uint32_t recordIndex;
    int part;
    bool hasLabel;
    uint32_t labelId;
    bool flag;
    uint16_t value;
    std::vector<float> values;
  };
  struct Label {
    // Holds the elevation in feet for elevation labels and the label identifier for point labels.
    int value;
    double lat;
    double lon;
  };

  void OnFeature(const MapFeature& f) override {
    // The fields are listed in the order of Part's members, so a change there has to be repeated
    // here. The values are copied into a vector that the part owns.
    parts.push_back({f.featureClass, f.recordIndex, f.part, f.hasLabel, f.labelId, f.flag, f.record.value,
                     std::vector<float>(f.values.begin(), f.values.end())});
  }
  void OnElevationLabel(int elevationFt, double lat, double lon) override {
    elevationLabels.push_back({elevationFt, lat, lon});
  }
  void OnPointLabel(uint32_t id, double lat, double lon) override {
    pointLabels.push_back({static_cast<int>(id), lat, lon});
  }
  // Reports the public field, so a test sets it before the read to stop it.
  bool Cancelled() const override { return cancelled; }

  // Record indexes of the outlines offered.
  std::vector<uint32_t> Outlines() const {
    std::vector<uint32_t> out;
    for (const Part& p : parts) {
      // Part 0 is the outline and higher parts are rings such as islands, so each feature counts
      // once.
      if (p.part == 0) out.push_back(p.recordIndex);
    }
    return out;
  }

  std::vector<Part> parts;
  std::vector<Label> elevationLabels;
  std::vector<Label> pointLabels;
  bool cancelled = false;
};

}  // namespace kestra::test
