#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Geodesy.h"
#include "nav/DocumentOptions.h"
#include "navdb/AirportDetails.h"
#include "navdb/NavRecord.h"

namespace kestra {

// What the moving map reads from the document (the navigation engine). Called on the user
// interface thread while drawing and on the engine's render thread while a frame is built;
// implementations take their own locks. Unknown values are the usual sentinels.
class MapDocument {
 public:
  virtual ~MapDocument() = default;
  virtual GeoPoint CurrentPosition() const = 0;
  virtual double GroundSpeed() const = 0;  // knots, kNoAngle unknown
  virtual int Altitude() const = 0;        // feet with the altitude correction, kNoAltitude unknown
  virtual bool EditMode() const = 0;
  virtual const DocumentOptions& Options() const = 0;

  // Flight plan: a version that changes with every edit, and one great-circle polyline per
  // leg as (longitude, latitude) pairs in radians.
  virtual uint32_t PlanVersion() const = 0;
  virtual std::vector<std::vector<float>> LegPolylines() const = 0;
  virtual GeoPoint LegStart() const = 0;
  virtual GeoPoint ObsLineEnd() const = 0;
  virtual GeoPoint ActivePosition() const = 0;
  virtual bool IsInPlan(const std::string& key) const = 0;
  // The plan's waypoints and the additional waypoint records (copies).
  virtual std::vector<std::unique_ptr<NavRecord>> PlanWaypoints() const = 0;
  virtual std::vector<std::unique_ptr<NavRecord>> AdditionalWaypoints() const = 0;
  // The selected key; in edit mode the edit cursor's key.
  virtual std::string SelectedKey() const = 0;
  virtual std::unique_ptr<NavRecord> LookupRecord(const std::string& key) const = 0;
  virtual std::unique_ptr<AirportDetails> AirportDetailsFor(const std::string& airportId) const = 0;
  virtual char IcaoLetter() const = 0;

  // Approach guidance: the course line between two points and the runway end flown to.
  virtual bool ApproachCourse(GeoPoint& from, GeoPoint& to) const = 0;
  virtual GeoPoint ApproachRunwayEnd() const = 0;

  // Track points not taken yet; an invalid point is a break in the track.
  virtual std::vector<GeoPoint> TrackPointsSince() = 0;

  // The magnetic variation of the database record nearest to a new frame's centre.
  virtual void SetMagVarDatabase(double variationDeg) = 0;
};

}  // namespace kestra
