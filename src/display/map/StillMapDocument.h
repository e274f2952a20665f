#pragma once
#include <memory>
#include <string>
#include <vector>

#include "display/map/MapDocument.h"

namespace kestra {

// An aircraft standing at one place with no plan, no track and nothing selected: what the map
// needs of a document where there is no real one (the picture tool, the benchmarks).
class StillMapDocument : public MapDocument {
 public:
  GeoPoint CurrentPosition() const override { return position; }
  double GroundSpeed() const override { return groundSpeedKt; }
  int Altitude() const override { return altitudeFt; }
  bool EditMode() const override { return false; }
  const DocumentOptions& Options() const override { return options; }
  uint32_t PlanVersion() const override { return 1; }
  std::vector<std::vector<float>> LegPolylines() const override { return {}; }
  GeoPoint LegStart() const override { return {}; }
  GeoPoint ObsLineEnd() const override { return {}; }
  GeoPoint ActivePosition() const override { return {}; }
  bool IsInPlan(const std::string&) const override { return false; }
  std::vector<std::unique_ptr<NavRecord>> PlanWaypoints() const override { return {}; }
  std::vector<std::unique_ptr<NavRecord>> AdditionalWaypoints() const override { return {}; }
  std::string SelectedKey() const override { return {}; }
  std::unique_ptr<NavRecord> LookupRecord(const std::string&) const override { return nullptr; }
  std::unique_ptr<AirportDetails> AirportDetailsFor(const std::string&) const override { return nullptr; }
  char IcaoLetter() const override { return 'K'; }
  bool ApproachCourse(GeoPoint&, GeoPoint&) const override { return false; }
  GeoPoint ApproachRunwayEnd() const override { return {}; }
  std::vector<GeoPoint> TrackPointsSince() override { return {}; }
  void SetMagVarDatabase(double) override {}

  GeoPoint position;
  double groundSpeedKt = 110;
  int altitudeFt = 4500;
  DocumentOptions options;
};

}  // namespace kestra
