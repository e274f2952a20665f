/*
 * Builds GDL 90 messages from decoded values and wraps them for sending. An encoder fills a
 * fixed-length byte vector and returns ID and data without a CRC; Frame then adds the CRC, the
 * escapes and the flags, so callers encode first and frame second. No state is kept between calls.
 * A value marked absent becomes the bit pattern its field reserves for that, and altitude,
 * velocity and VFOM values are clamped to stay clear of it.
 */
#include "traffic/Gdl90Writer.h"

#include <algorithm>
#include <cmath>

#include "traffic/Gdl90Crc.h"
#include "traffic/Gdl90Framer.h"

namespace kestra::gdl90 {

namespace {

void PutBe24(std::vector<uint8_t>& m, size_t at, uint32_t value) {
  m[at] = static_cast<uint8_t>(value >> 16);
  m[at + 1] = static_cast<uint8_t>(value >> 8);
  m[at + 2] = static_cast<uint8_t>(value);
}

// The cast to uint16_t keeps the two's complement of a negative value: -25 becomes 0xFFE7 and goes
// out as FF E7.
void PutBe16(std::vector<uint8_t>& m, size_t at, int value) {
  const auto raw = static_cast<uint16_t>(value);
  m[at] = static_cast<uint8_t>(raw >> 8);
  m[at + 1] = static_cast<uint8_t>(raw);
}

// A step is 180/2^23 degrees: 45 degrees gives 0x200000, and -45 gives 0xE00000 once masked to 24
// bits. +180 would be 8388608, one more than a signed 24-bit field holds, and would read back as
// -180; the clamp makes it 0x7FFFFF.
uint32_t Angle24(double degrees) {
  long steps = std::lround(degrees * 8388608.0 / 180.0);
  steps = std::clamp(steps, -8388608L, 8388607L);
  return static_cast<uint32_t>(steps) & 0xFFFFFF;
}

}  // namespace

std::vector<uint8_t> Frame(std::span<const uint8_t> message) {
  std::vector<uint8_t> body(message.begin(), message.end());
  // The CRC covers the plain message, before escaping, and goes low byte first. It joins the body
  // ahead of the loop because a CRC byte can equal the flag or the escape too.
  const uint16_t crc = Gdl90Crc(message);
  body.push_back(static_cast<uint8_t>(crc & 0xFF));
  body.push_back(static_cast<uint8_t>(crc >> 8));
  std::vector<uint8_t> frame;
  // Worst case: every byte of the body takes two, plus the two flags.
  frame.reserve(body.size() * 2 + 2);
  frame.push_back(Gdl90Framer::kFlag);
  for (uint8_t byte : body) {
    if (byte == Gdl90Framer::kFlag || byte == Gdl90Framer::kEscape) {
      frame.push_back(Gdl90Framer::kEscape);
      frame.push_back(byte ^ Gdl90Framer::kEscapeXor);
    } else {
      frame.push_back(byte);
    }
  }
  frame.push_back(Gdl90Framer::kFlag);
  return frame;
}

std::vector<uint8_t> EncodeHeartbeat(const Heartbeat& h) {
  std::vector<uint8_t> m(kHeartbeatLength, 0);
  m[0] = kHeartbeat;
  m[1] = static_cast<uint8_t>((h.gpsPositionValid ? 0x80 : 0) | (h.maintenanceRequired ? 0x40 : 0) |
                              (h.ident ? 0x20 : 0) | (h.addressTalkback ? 0x10 : 0) | (h.gpsBatteryLow ? 0x08 : 0) |
                              (h.ratcs ? 0x04 : 0) | (h.uatInitialized ? 0x01 : 0));
  // Bit 16 of the time sits in the top bit of byte 2, the other sixteen follow low byte first:
  // 70000 s is 0x11170, sent as 0x80, 0x70, 0x11.
  const uint32_t seconds = h.secondsSinceMidnight & 0x1FFFF;
  m[2] = static_cast<uint8_t>(((seconds & 0x10000) != 0 ? 0x80 : 0) | (h.csaRequested ? 0x40 : 0) |
                              (h.csaNotAvailable ? 0x20 : 0) | (h.utcOk ? 0x01 : 0));
  m[3] = static_cast<uint8_t>(seconds & 0xFF);
  m[4] = static_cast<uint8_t>((seconds >> 8) & 0xFF);
  // The counts have 5 and 10 bits; unclamped, a larger one would spill into its neighbour. 3
  // uplinks and 300 others (0x12C) give 0x19, 0x2C.
  const int uplink = std::clamp(h.uplinkMessages, 0, 31);
  const int basic = std::clamp(h.basicAndLongMessages, 0, 1023);
  m[5] = static_cast<uint8_t>((uplink << 3) | (basic >> 8));
  m[6] = static_cast<uint8_t>(basic & 0xFF);
  return m;
}

std::vector<uint8_t> EncodeTargetReport(uint8_t id, const TargetReport& r) {
  std::vector<uint8_t> m(kReportLength, 0);
  m[0] = id;
  m[1] = static_cast<uint8_t>(((r.alertStatus & 0x0F) << 4) | (r.addressType & 0x0F));
  PutBe24(m, 2, r.address & 0xFFFFFF);
  if (r.hasPosition) {
    PutBe24(m, 5, Angle24(r.latitudeDeg));
    PutBe24(m, 8, Angle24(r.longitudeDeg));
  }
  // 0xFFF means "no altitude", so real values end at 0xFFE. Adding 12 before the division rounds
  // to the nearest 25 ft step: 5000 ft gives 6012 / 25 = 240, 5013 ft gives 241.
  unsigned altitude = 0xFFF;
  if (r.hasAltitude)
    altitude = static_cast<unsigned>(std::clamp((r.pressureAltitudeFt + 1000 + 12) / 25, 0, 0xFFE));
  const unsigned misc = static_cast<unsigned>(r.trackKind) | (r.extrapolated ? 0x04 : 0) | (r.airborne ? 0x08 : 0);
  m[11] = static_cast<uint8_t>(altitude >> 4);
  m[12] = static_cast<uint8_t>(((altitude & 0x0F) << 4) | misc);
  // Without a position the document wants the NIC zero as well.
  m[13] = static_cast<uint8_t>(((r.hasPosition ? r.nic & 0x0F : 0) << 4) | (r.nacp & 0x0F));
  const unsigned horizontal =
      r.hasHorizontalVelocity ? static_cast<unsigned>(std::clamp(r.horizontalVelocityKt, 0, 0xFFE)) : 0xFFF;
  // 0x800 means "no vertical velocity". Real steps end at +-510 (32640 fpm) and can't produce it;
  // -640 fpm is -10 steps, 0xFF6.
  unsigned vertical = 0x800;
  if (r.hasVerticalVelocity) {
    const long steps = std::clamp(std::lround(r.verticalVelocityFpm / 64.0), -510L, 510L);
    vertical = static_cast<unsigned>(steps) & 0xFFF;
  }
  m[14] = static_cast<uint8_t>(horizontal >> 4);
  m[15] = static_cast<uint8_t>(((horizontal & 0x0F) << 4) | (vertical >> 8));
  m[16] = static_cast<uint8_t>(vertical & 0xFF);
  // The mask wraps a track that rounds up to a full circle: 359.5 degrees gives step 256, sent as
  // 0.
  m[17] = static_cast<uint8_t>(std::lround(r.trackDeg * 256.0 / 360.0) & 0xFF);
  m[18] = r.emitterCategory;
  // The field has eight characters: a longer callsign is cut, a shorter one filled with blanks.
  for (size_t i = 0; i < 8; ++i) m[19 + i] = i < r.callsign.size() ? static_cast<uint8_t>(r.callsign[i]) : ' ';
  m[27] = static_cast<uint8_t>((r.priorityCode & 0x0F) << 4);
  return m;
}

std::vector<uint8_t> EncodeGeoAltitude(const GeoAltitude& g) {
  std::vector<uint8_t> m(kGeoAltitudeLength, 0);
  m[0] = kOwnshipGeoAltitude;
  PutBe16(m, 1, std::clamp(static_cast<int>(std::lround(g.altitudeFt / 5.0)), -32768, 32767));
  // The top bit is the warning, the 15 below it the VFOM. 0x7FFF there means "unknown", hence the
  // cap at 0x7FFE.
  const unsigned merit = (g.verticalWarning ? 0x8000 : 0) |
                         (g.hasVfom ? static_cast<unsigned>(std::clamp(g.vfomMetres, 0, 0x7FFE)) : 0x7FFF);
  m[3] = static_cast<uint8_t>(merit >> 8);
  m[4] = static_cast<uint8_t>(merit & 0xFF);
  return m;
}

std::vector<uint8_t> EncodeAhrsReport(const AhrsReport& a) {
  // The rest of Stratux's 24 bytes (slip, yaw rate, load, airspeed, altitude, climb) are sent
  // as "not available".
  std::vector<uint8_t> m(24, 0);
  m[0] = kAhrsReport;
  m[1] = 0x45;
  m[2] = 0x01;
  m[3] = 0x01;
  auto tenths = [](bool has, double deg) { return has ? static_cast<int>(std::lround(deg * 10.0)) : 0x7FFF; };
  PutBe16(m, 4, tenths(a.hasRoll, a.rollDeg));
  PutBe16(m, 6, tenths(a.hasPitch, a.pitchDeg));
  PutBe16(m, 8, tenths(a.hasHeading, a.headingDeg));
  // Bytes 10 to 23 hold seven 16-bit fields, and zero in them would read as a measured value.
  for (size_t at = 10; at + 1 < m.size(); at += 2) PutBe16(m, at, 0x7FFF);
  return m;
}

}  // namespace kestra::gdl90
