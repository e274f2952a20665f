#pragma once
#include <string>

#include "traffic/Gdl90Messages.h"

namespace kestra {

// Turns what a GDL 90 box says of its own aircraft into the sentences of a GPS receiver, so
// that a box with its own GPS (Stratux, SkyEcho) can be the position source and its
// attitude can drive the attitude page: the Ownship Report becomes $GPRMC and $GPGGA (with the
// geometric altitude of message 11), a heartbeat without a GPS position a pair that says "no
// fix", and Stratux's attitude a "$RPY" line. Each result holds whole lines ending in "\r\n",
// or nothing. GDL 90 carries no date and no satellite count: those fields stay empty.
//
// Boxes send message 11 right after the Ownship Report, so the report's $GPGGA waits for it
// and goes out with its altitude; any other message first sends it without one (a box that
// sends no message 11), as does an altitude that came before the report.
class OwnshipSentences {
 public:
  std::string OnHeartbeat(const gdl90::Heartbeat& heartbeat);
  std::string OnGeoAltitude(const gdl90::GeoAltitude& altitude);
  std::string OnOwnship(const gdl90::TargetReport& ownship);
  std::string OnAhrs(const gdl90::AhrsReport& ahrs);
  // The $GPGGA still waiting for message 11; the caller asks before any other message.
  std::string TakeWaitingGga();

 private:
  std::string TimeField() const;
  std::string NoFix() const;
  std::string Gga(const std::string& altitude) const;

  bool heartbeatHeard_ = false;
  bool gpsValid_ = false;
  bool utcOk_ = false;
  uint32_t secondsSinceMidnight_ = 0;
  // An altitude sent before the report it belongs to is used by the next report only: a box
  // that stops sending it leaves the altitude empty instead of frozen.
  int geoAltitudeFt_ = 0;
  bool geoAltitudeWaiting_ = false;
  bool ggaWaiting_ = false;
  std::string ggaTime_, ggaLatitude_, ggaLongitude_;
};

}  // namespace kestra
