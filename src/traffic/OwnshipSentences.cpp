/*
 * Keeps the latest heartbeat's time and GPS state and writes NMEA sentences from the reports that
 * follow. A usable Ownship Report yields its $GPRMC at once, while time and coordinates stay
 * behind as text for a $GPGGA that waits for the altitude. OnGeoAltitude completes that sentence,
 * or stores an altitude that came first. Heartbeats and reports flush a waiting $GPGGA before
 * their own lines, so an older fix precedes newer output.
 */
#include "traffic/OwnshipSentences.h"

#include <cmath>
#include <cstdio>

#include "core/Geodesy.h"
#include "core/NmeaChecksum.h"

namespace kestra {

namespace {

constexpr long long kStepsPerMinute = 100000;  // five decimals of a minute of arc

// ddmm.mmmmm / dddmm.mmmmm and the hemisphere letter.
std::string Coordinate(double degrees, int degreeDigits, char positive, char negative) {
  // Rounding to whole steps before splitting keeps the minutes from printing as 60.00000:
  // 9.99999999 degrees becomes 60000000 steps and prints as 1000.00000. 47.5 degrees gives
  // 4730.00000.
  const long long steps = std::llround(std::fabs(degrees) * 60.0 * kStepsPerMinute);
  const long long whole = steps / (60 * kStepsPerMinute);
  const long long rest = steps % (60 * kStepsPerMinute);
  char text[32];
  // The sign was dropped by fabs, so the letter comes from the original value; zero takes the
  // positive one.
  std::snprintf(text, sizeof text, "%0*lld%02lld.%05lld,%c", degreeDigits, whole, rest / kStepsPerMinute,
                rest % kStepsPerMinute, degrees < 0 ? negative : positive);
  return text;
}

std::string Line(const std::string& body) { return NmeaSentence(body) + "\r\n"; }

std::string AltitudeField(int feet) {
  char text[16];
  std::snprintf(text, sizeof text, "%.1f", feet * kMetresPerFoot);
  return text;
}

}  // namespace

std::string OwnshipSentences::TimeField() const {
  if (!utcOk_) return {};
  // The 17-bit counter can hold up to 131071, more than a day has; the remainder keeps the hour
  // below 24. 45296 prints as 123456.00.
  const uint32_t s = secondsSinceMidnight_ % 86400;
  char text[16];
  std::snprintf(text, sizeof text, "%02u%02u%02u.00", s / 3600, (s / 60) % 60, s % 60);
  return text;
}

// Status V and fix quality 0 say "no fix"; the time stays when UTC is known.
std::string OwnshipSentences::NoFix() const {
  const std::string time = TimeField();
  return Line("GPRMC," + time + ",V,,,,,,,,,") + Line("GPGGA," + time + ",,,,,0,,,,,,,,");
}

std::string OwnshipSentences::OnHeartbeat(const gdl90::Heartbeat& h) {
  // Taken before anything else so that the last fix goes out ahead of a "no fix" pair.
  std::string lines = TakeWaitingGga();
  heartbeatHeard_ = true;
  gpsValid_ = h.gpsPositionValid;
  utcOk_ = h.utcOk;
  secondsSinceMidnight_ = h.secondsSinceMidnight;
  return gpsValid_ ? lines : lines + NoFix();
}

// Quality 1 is a plain GPS fix. The stored coordinates already contain the comma before their
// hemisphere letter; an empty altitude leaves its field blank.
std::string OwnshipSentences::Gga(const std::string& altitude) const {
  return Line("GPGGA," + ggaTime_ + "," + ggaLatitude_ + "," + ggaLongitude_ + ",1,,," + altitude + ",M,,M,,");
}

std::string OwnshipSentences::TakeWaitingGga() {
  if (!ggaWaiting_) return {};
  ggaWaiting_ = false;
  return Gga({});
}

std::string OwnshipSentences::OnGeoAltitude(const gdl90::GeoAltitude& g) {
  if (ggaWaiting_) {
    ggaWaiting_ = false;
    return Gga(AltitudeField(g.altitudeFt));
  }
  geoAltitudeFt_ = g.altitudeFt;
  geoAltitudeWaiting_ = true;
  return {};
}

std::string OwnshipSentences::OnOwnship(const gdl90::TargetReport& r) {
  std::string lines = TakeWaitingGga();
  const bool earlyAltitude = geoAltitudeWaiting_;
  // Cleared before the position check, so a report without a fix uses the early altitude up as
  // well.
  geoAltitudeWaiting_ = false;
  // The heartbeat is the box's word on its GPS; before the first one the report stands alone.
  if (!r.hasPosition || (heartbeatHeard_ && !gpsValid_)) return lines + NoFix();
  // Kept as text so that both sentences of a fix carry the same time, even if a heartbeat comes
  // between them.
  ggaTime_ = TimeField();
  ggaLatitude_ = Coordinate(r.latitudeDeg, 2, 'N', 'S');
  ggaLongitude_ = Coordinate(r.longitudeDeg, 3, 'E', 'W');
  char speed[16] = "", track[16] = "";
  if (r.hasHorizontalVelocity) std::snprintf(speed, sizeof speed, "%.1f", static_cast<double>(r.horizontalVelocityKt));
  // The $GPRMC field is track over the ground, so a heading, magnetic or true, leaves it empty.
  if (r.trackKind == gdl90::TrackKind::kTrueTrack) std::snprintf(track, sizeof track, "%.1f", r.trackDeg);
  lines += Line("GPRMC," + ggaTime_ + ",A," + ggaLatitude_ + "," + ggaLongitude_ + "," + speed + "," + track + ",,,");
  if (earlyAltitude) return lines + Gga(AltitudeField(geoAltitudeFt_));
  ggaWaiting_ = true;
  return lines;
}

// Leaves a waiting $GPGGA alone; the caller has to take it first.
std::string OwnshipSentences::OnAhrs(const gdl90::AhrsReport& a) {
  // The attitude library wants all three values; a box without a heading sends none.
  if (!a.hasRoll || !a.hasPitch || !a.hasHeading) return {};
  char body[64];
  std::snprintf(body, sizeof body, "RPY,%.1f,%.1f,%.1f", a.rollDeg, a.pitchDeg, a.headingDeg);
  return Line(body);
}

}  // namespace kestra
