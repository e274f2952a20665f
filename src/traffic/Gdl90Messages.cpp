/*
 * Decodes GDL 90 messages, already unescaped and without their CRC, into plain structures. Each
 * decoder first tests length and ID, which is what allows the fixed byte positions after it, and
 * gives nothing on a mismatch. Within an accepted message, a value coded as absent or out of range
 * only clears its own `has` flag, so the other values stay usable.
 */
#include "traffic/Gdl90Messages.h"

namespace kestra::gdl90 {

namespace {

constexpr double kDegreesPerLatLonStep = 180.0 / 8388608.0;  // 180 / 2^23
constexpr double kDegreesPerTrackStep = 360.0 / 256.0;
constexpr unsigned kNoAltitude12 = 0xFFF;
constexpr unsigned kNoHorizontalVelocity = 0xFFF;
constexpr unsigned kNoVerticalVelocity = 0x800;
constexpr int kVerticalVelocityLimit = 0x1FE;  // +-510 steps (32640 fpm); codes beyond are unused
constexpr unsigned kNoVfom = 0x7FFF;
constexpr int16_t kNoAhrsValue = 0x7FFF;

// Most significant byte first; the caller must have made sure that three bytes stand at `at`.
uint32_t Be24(std::span<const uint8_t> m, size_t at) {
  return (static_cast<uint32_t>(m[at]) << 16) | (static_cast<uint32_t>(m[at + 1]) << 8) | m[at + 2];
}

// A 24-bit two's complement fraction of a half circle.
double SignedAngle24(uint32_t raw) {
  int32_t value = static_cast<int32_t>(raw);
  // Bit 23 is the sign: 0x400000 is 90 degrees, while 0x800000 becomes -8388608 steps, or -180
  // degrees.
  if ((raw & 0x800000) != 0) value -= 0x1000000;
  return value * kDegreesPerLatLonStep;
}

int16_t Be16Signed(std::span<const uint8_t> m, size_t at) {
  return static_cast<int16_t>(static_cast<uint16_t>((m[at] << 8) | m[at + 1]));
}

bool IsFrom(std::span<const uint8_t> message, uint8_t id, size_t length) {
  return message.size() == length && message[0] == id;
}

}  // namespace

std::optional<Heartbeat> DecodeHeartbeat(std::span<const uint8_t> m) {
  if (!IsFrom(m, kHeartbeat, kHeartbeatLength)) return std::nullopt;
  Heartbeat h;
  const uint8_t s1 = m[1], s2 = m[2];
  h.gpsPositionValid = (s1 & 0x80) != 0;
  h.maintenanceRequired = (s1 & 0x40) != 0;
  h.ident = (s1 & 0x20) != 0;
  h.addressTalkback = (s1 & 0x10) != 0;
  h.gpsBatteryLow = (s1 & 0x08) != 0;
  h.ratcs = (s1 & 0x04) != 0;
  h.uatInitialized = (s1 & 0x01) != 0;
  h.csaRequested = (s2 & 0x40) != 0;
  h.csaNotAvailable = (s2 & 0x20) != 0;
  h.utcOk = (s2 & 0x01) != 0;
  // The time stamp's bit 16 rides in status byte 2; bits 0 to 15 follow least significant first.
  h.secondsSinceMidnight = ((s2 & 0x80) != 0 ? 0x10000u : 0u) | m[3] | (static_cast<uint32_t>(m[4]) << 8);
  h.uplinkMessages = m[5] >> 3;
  h.basicAndLongMessages = ((m[5] & 0x03) << 8) | m[6];
  return h;
}

std::optional<TargetReport> DecodeTargetReport(std::span<const uint8_t> m) {
  // Ownship and traffic reports share one layout, so both IDs are accepted here and the caller
  // tells them apart.
  if (m.size() != kReportLength || (m[0] != kOwnshipReport && m[0] != kTrafficReport)) return std::nullopt;
  TargetReport r;
  r.alertStatus = m[1] >> 4;
  r.addressType = m[1] & 0x0F;
  r.address = Be24(m, 2);
  const uint32_t lat = Be24(m, 5), lon = Be24(m, 8);
  r.nic = m[13] >> 4;
  r.nacp = m[13] & 0x0F;
  // Zero coordinates mean no position only when the NIC is zero too; with another NIC they are a
  // real point on the equator.
  r.hasPosition = lat != 0 || lon != 0 || r.nic != 0;
  if (r.hasPosition) {
    r.latitudeDeg = SignedAngle24(lat);
    r.longitudeDeg = SignedAngle24(lon);
    // A latitude code beyond the poles is no position.
    if (r.latitudeDeg < -90.0 || r.latitudeDeg > 90.0) r.hasPosition = false;
  }
  // Twelve bits, all of m[11] and the upper half of m[12], in steps of 25 ft from -1000 ft: code
  // 200 is 4000 ft.
  const unsigned altitude = (static_cast<unsigned>(m[11]) << 4) | (m[12] >> 4);
  r.hasAltitude = altitude != kNoAltitude12;
  if (r.hasAltitude) r.pressureAltitudeFt = static_cast<int>(altitude) * 25 - 1000;
  const uint8_t misc = m[12] & 0x0F;
  r.trackKind = static_cast<TrackKind>(misc & 0x03);
  r.extrapolated = (misc & 0x04) != 0;
  r.airborne = (misc & 0x08) != 0;
  const unsigned horizontal = (static_cast<unsigned>(m[14]) << 4) | (m[15] >> 4);
  r.hasHorizontalVelocity = horizontal != kNoHorizontalVelocity;
  if (r.hasHorizontalVelocity) r.horizontalVelocityKt = static_cast<int>(horizontal);
  const unsigned vertical = (static_cast<unsigned>(m[15] & 0x0F) << 8) | m[16];
  // Extends the 12-bit sign: 0xFFF becomes -1 step, a descent of 64 fpm.
  const int steps = (vertical & 0x800) != 0 ? static_cast<int>(vertical) - 0x1000 : static_cast<int>(vertical);
  r.hasVerticalVelocity = vertical != kNoVerticalVelocity && steps >= -kVerticalVelocityLimit &&
                          steps <= kVerticalVelocityLimit;
  if (r.hasVerticalVelocity) r.verticalVelocityFpm = steps * 64;
  // A full circle in 256 steps, so 64 is 90 degrees; `trackKind` says how to take the angle.
  r.trackDeg = m[17] * kDegreesPerTrackStep;
  r.emitterCategory = m[18];
  for (size_t i = 19; i < 27; ++i) {
    const char c = static_cast<char>(m[i]);
    // Only digits, capitals and blanks belong in a call sign; anything else ends it.
    if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || c == ' ')) break;
    // Trailing blanks go afterwards, so "N123AB" padded to eight characters comes out as six;
    // blanks inside stay.
    r.callsign.push_back(c);
  }
  while (!r.callsign.empty() && r.callsign.back() == ' ') r.callsign.pop_back();
  r.priorityCode = m[27] >> 4;
  return r;
}

std::optional<GeoAltitude> DecodeGeoAltitude(std::span<const uint8_t> m) {
  if (!IsFrom(m, kOwnshipGeoAltitude, kGeoAltitudeLength)) return std::nullopt;
  GeoAltitude g;
  g.altitudeFt = Be16Signed(m, 1) * 5;
  // The top bit is the warning and the other 15 are the figure: 0x800A is a warning with 10
  // metres.
  const unsigned merit = (static_cast<unsigned>(m[3]) << 8) | m[4];
  g.verticalWarning = (merit & 0x8000) != 0;
  g.hasVfom = (merit & 0x7FFF) != kNoVfom;
  if (g.hasVfom) g.vfomMetres = static_cast<int>(merit & 0x7FFF);
  return g;
}

std::optional<AhrsReport> DecodeAhrsReport(std::span<const uint8_t> m) {
  // Only a minimum length is asked, so longer reports pass too; bytes 1 and 2 must match as well,
  // since the ID alone does not settle the layout.
  if (m.size() < kAhrsMinimumLength || m[0] != kAhrsReport || m[1] != 0x45 || m[2] != 0x01) return std::nullopt;
  AhrsReport a;
  // Signed tenths of a degree: -153 is -15.3. Each angle is judged alone, so a missing heading
  // does not cost roll and pitch.
  const int16_t roll = Be16Signed(m, 4), pitch = Be16Signed(m, 6), heading = Be16Signed(m, 8);
  a.hasRoll = roll != kNoAhrsValue && roll >= -1800 && roll <= 1800;
  if (a.hasRoll) a.rollDeg = roll / 10.0;
  a.hasPitch = pitch != kNoAhrsValue && pitch >= -900 && pitch <= 900;
  if (a.hasPitch) a.pitchDeg = pitch / 10.0;
  // 3600 is refused, which keeps the heading below 360 degrees.
  a.hasHeading = heading != kNoAhrsValue && heading >= 0 && heading < 3600;
  if (a.hasHeading) a.headingDeg = heading / 10.0;
  return a;
}

}  // namespace kestra::gdl90
