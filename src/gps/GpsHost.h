#pragma once
#include <string>
#include <string_view>

#include "core/Geodesy.h"

namespace kestra {

// What the GPS input needs from the document around it. The defaults describe a program
// without simulator, map editing, database variation or attitude module.
class GpsHost {
 public:
  virtual ~GpsHost() = default;

  // Simulator mode: no sentence is parsed and silence does not reset the fix.
  virtual bool SimulatorOn() const { return false; }
  virtual bool MapEditOn() const { return false; }
  // Variation of the nearest database navaid, west positive; kNoAngle when unknown.
  virtual double MagVarDatabase() const { return kNoAngle; }
  // The pilot's choice to ignore the receiver's variation.
  virtual bool IgnoreMagVar() const { return false; }

  // A "$RPY" attitude line, on the channel's I/O thread. The host passes it on only while
  // the attitude module is loaded and enabled, GyroConn is on, the program is not shutting
  // down and the attitude page is on screen.
  virtual void HandAttitudeLine(std::string_view /*line*/) {}
  // The attitude module's port is in use (its channel is then supervised too): its library is
  // loaded, or ran earlier in this run.
  virtual bool AttitudeModuleLoaded() const { return false; }
  // Why the attitude module's library, though installed, is not loaded (refused at load, or
  // switched off after it failed); empty when it is loaded or not installed.
  virtual std::string AttitudeModuleProblem() const { return {}; }
};

}  // namespace kestra
