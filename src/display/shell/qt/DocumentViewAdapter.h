#pragma once
#include "display/shell/ViewDocument.h"
#include "nav/CKestraDoc.h"

namespace kestra {

// The document as the view's page logic reads it.
class DocumentViewAdapter : public ViewDocument {
 public:
  explicit DocumentViewAdapter(CKestraDoc& doc) : doc_(doc) {}

  bool EditMode() const override { return doc_.EditMode(); }
  GeoPoint CurrentPosition() const override { return doc_.CurrentPosition(); }
  double GroundSpeed() const override { return doc_.GroundSpeed(); }
  double CurrentTrack() const override { return doc_.CurrentTrack(); }
  GeoPoint ActiveWaypointPosition() const override { return doc_.Leg().ActiveWaypoint(); }
  bool VantaConnected() const override { return doc_.AttitudeModuleConnected(); }
  bool GpsThroughVanta() const override { return VantaConnected() && doc_.Options().viaGyro != 0; }
  std::string ActiveAirportKey() const override;

  // A usable position this tick: a receiver fix, or the simulator.
  bool NewFix() override { return doc_.HasFix(false) != 0; }
  void ProcessGpsInput() override { doc_.ProcessGpsInput(); }
  void UpdateNavigation() override { doc_.UpdateNavigation(); }

 private:
  CKestraDoc& doc_;
};

}  // namespace kestra
