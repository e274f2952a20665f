#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "nav/ApproachRunway.h"
#include "nav/DocumentHost.h"
#include "nav/Navigator.h"

namespace kestra {

class NavDatabase;
struct DocumentOptions;

// Approach mode: the destination airport for the automatic diagram, the runway the pilot
// picks (its extended centre line becomes the active leg) and the test whether the aircraft
// is lined up close enough for the approach guidance.
class ApproachGuide {
 public:
  ApproachGuide(Navigator& nav, PlanHolder& plans, RecordService& records, DocumentHost& host,
                const DocumentOptions& options);

  void SetDatabase(NavDatabase* database) { database_ = database; }

  // The airport whose diagram may open by itself (a copy), or null.
  std::unique_ptr<NavRecord> ApproachAirport();
  // The pilot tapped a runway label. False when the runway has no extension.
  bool SelectApproachRunway(std::string_view airportKey, std::string_view runwayName, bool replace);
  // Evaluated on every redraw with the aircraft's position and track.
  bool ApproachGuidanceActive(const GeoPoint& p, double trackMag);

  const ApproachRunway* Runway() const { return runway_.get(); }
  // The airport diagram closed: the runway choice goes with it.
  void DropRunway() { runway_.reset(); }

 private:
  Navigator& nav_;
  PlanHolder& plans_;
  RecordService& records_;
  DocumentHost& host_;
  const DocumentOptions& options_;
  NavDatabase* database_ = nullptr;
  std::unique_ptr<ApproachRunway> runway_;
  bool expiredReported_ = false;
};

}  // namespace kestra
