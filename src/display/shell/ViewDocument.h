#pragma once
#include <string>

#include "core/Geodesy.h"

namespace kestra {

// What the view's page logic reads from the document (the navigation engine). Unknown values
// are the usual sentinels: an invalid GeoPoint, kNoAngle for speed and track.
class ViewDocument {
 public:
  virtual ~ViewDocument() = default;
  virtual bool EditMode() const = 0;
  virtual GeoPoint CurrentPosition() const = 0;
  virtual double GroundSpeed() const = 0;  // knots
  virtual double CurrentTrack() const = 0;  // degrees magnetic
  // Position of the active waypoint; invalid without one.
  virtual GeoPoint ActiveWaypointPosition() const = 0;
  // The Vanta attitude module is loaded and "GyroConn" is set.
  virtual bool VantaConnected() const = 0;
  // The GPS receiver is connected through the Vanta module.
  virtual bool GpsThroughVanta() const = 0;
  // Key of the active waypoint when it is an airport; empty otherwise.
  virtual std::string ActiveAirportKey() const = 0;

  // The tick's calls into the document, in the order the tick makes them.
  virtual bool NewFix() = 0;
  virtual void ProcessGpsInput() = 0;
  virtual void UpdateNavigation() = 0;
};

}  // namespace kestra
