#pragma once
#include <string>

#include "traffic/Gdl90Messages.h"

namespace kestra {

// Turns what a GDL 90 box says of its own aircraft into the sentences of a GPS receiver, so
// that a box with its own GPS (Stratux, SkyEcho) can be the position source and its
// attitude can drive the attitude page: the Ownship Report becomes $GPRMC and $GPGGA (with the
// geometric altitude of message 11), a heartbeat without a GPS position a pair that says "no
// fix", and Stratux's attitude a "$RPY" line. Each result holds whole lines ending in "\r\n",
// or nothing.
class OwnshipSentences {
 public:
  std::string OnHeartbeat(const gdl90::Heartbeat& heartbeat);
  std::string OnGeoAltitude(const gdl90::GeoAltitude& altitude);
  std::string OnOwnship(const gdl90::TargetReport& ownship);
  std::string OnAhrs(const gdl90::AhrsReport& ahrs);

 private:
  std::string TimeField() const;
  std::string NoFix() const;

  bool heartbeatHeard_ = false;
  bool gpsValid_ = false;
  bool utcOk_ = false;
  uint32_t secondsSinceMidnight_ = 0;
  // The geometric altitude is used by the next two ownship reports at most: a box that stops
  // sending it leaves the altitude empty instead of frozen.
  int geoAltitudeFt_ = 0;
  int reportsSinceGeoAltitude_ = 2;
};

}  // namespace kestra
