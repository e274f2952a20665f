/*
 * Turns one FLARM sentence into a status or a target, or into nothing. Both parsers take the same
 * path: the checked sentence is cut at its commas into views of the caller's text, then small
 * converters judge each field they read for form and range together. One bad field among these
 * rejects the whole sentence, so no half-filled result gets out. Empty optional fields leave the
 * defaults in place. The results hold plain numbers, so they do not depend on the sentence's text
 * afterwards.
 */
#include "traffic/FlarmSentences.h"

#include <array>
#include <charconv>
#include <cmath>

#include "core/NmeaChecksum.h"

namespace kestra::flarm {

namespace {

// The identifier counts as a field, which leaves room for 19 values; a 21st field makes Split
// refuse the sentence.
constexpr size_t kMaxFields = 20;
// Relative distances beyond this are no FLARM reception (its range is some tens of km).
constexpr double kLargestDistanceM = 1.0e6;

struct Fields {
  std::array<std::string_view, kMaxFields> f{};
  size_t count = 0;
  // A field past the end reads as empty, so the parsers can ask for a trailing optional field
  // without testing the count.
  std::string_view operator[](size_t i) const { return i < count ? f[i] : std::string_view(); }
};

// The fields of a checked sentence: the identifier first, the checksum taken off.
std::optional<Fields> Split(std::string_view sentence, std::string_view id, size_t minimum) {
  if (!HasGoodNmeaChecksum(sentence)) return std::nullopt;
  // Takes off the '$' in front and the three characters of "*hh" behind, four in all; the cut
  // relies on the shape the checksum test has just confirmed.
  const std::string_view body = sentence.substr(1, sentence.size() - 4);
  Fields fields;
  size_t start = 0;
  for (;;) {
    const size_t comma = body.find(',', start);
    if (fields.count == kMaxFields) return std::nullopt;
    fields.f[fields.count++] = body.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  if (fields[0] != id || fields.count < minimum) return std::nullopt;
  return fields;
}

// The whole field as a number; nothing for an empty field, trailing text or a value that is
// not finite.
std::optional<double> Decimal(std::string_view text) {
  if (text.empty()) return std::nullopt;
  double value = 0;
  // The fixed format takes no exponent: "1e3" stops at the 'e' and fails the end test. "inf" does
  // convert, and the finite test catches it.
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<long> Whole(std::string_view text, int base = 10) {
  if (text.empty()) return std::nullopt;
  long value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// An optional field: empty is fine, something that is no number within [low, high] is not.
bool Optional(std::string_view text, double low, double high, bool& has, double& out) {
  // `out` is written only when the field holds a good value, so an empty field keeps the caller's
  // default.
  has = false;
  if (text.empty()) return true;
  std::optional<double> value = Decimal(text);
  if (!value || *value < low || *value > high) return false;
  has = true;
  out = *value;
  return true;
}

// Six hexadecimal digits reach at most 0xFFFFFF, so the cast loses nothing. The sign test is
// needed because the conversion accepts "-1". An empty ID gives nothing.
std::optional<uint32_t> HexId(std::string_view text) {
  if (text.size() > 6) return std::nullopt;
  std::optional<long> value = Whole(text, 16);
  if (!value || *value < 0) return std::nullopt;
  return static_cast<uint32_t>(*value);
}

std::optional<int> InRange(std::string_view text, long low, long high, int base = 10) {
  std::optional<long> value = Whole(text, base);
  if (!value || *value < low || *value > high) return std::nullopt;
  return static_cast<int>(*value);
}

}  // namespace

bool IsFlarmTrafficSentence(std::string_view s) {
  return s.starts_with("$PFLAU,") || s.starts_with("$PFLAA,");
}

// The minimum of ten counts the identifier, so fields 1 to 9 must be present, though some may be
// empty, and the ID at index 10 may be missing altogether.
std::optional<Status> ParsePflau(std::string_view sentence) {
  // $PFLAU,RX,TX,GPS,Power,AlarmLevel,RelativeBearing,AlarmType,RelativeVertical,RelativeDistance[,ID]
  std::optional<Fields> f = Split(sentence, "PFLAU", 10);
  if (!f) return std::nullopt;
  Status s;
  std::optional<int> rx = InRange((*f)[1], 0, 99), tx = InRange((*f)[2], 0, 1), gps = InRange((*f)[3], 0, 2),
                     power = InRange((*f)[4], 0, 1), alarm = InRange((*f)[5], 0, 3);
  if (!rx || !tx || !gps || !power || !alarm) return std::nullopt;
  s.devicesReceived = *rx;
  s.transmitting = *tx == 1;
  s.gpsState = *gps;
  s.powerOk = *power == 1;
  s.alarmLevel = *alarm;
  if (!Optional((*f)[6], -180, 180, s.hasBearing, s.relativeBearingDeg)) return std::nullopt;
  if (!(*f)[7].empty()) {
    std::optional<int> type = InRange((*f)[7], 0, 0xFF, 16);
    if (!type) return std::nullopt;
    s.alarmType = *type;
  }
  if (!Optional((*f)[8], -kLargestDistanceM, kLargestDistanceM, s.hasVertical, s.relativeVerticalM) ||
      !Optional((*f)[9], 0, kLargestDistanceM, s.hasDistance, s.relativeDistanceM))
    return std::nullopt;
  if (!(*f)[10].empty()) {
    std::optional<uint32_t> id = HexId((*f)[10]);
    if (!id) return std::nullopt;
    s.hasId = true;
    s.id = *id;
  }
  return s;
}

std::optional<Target> ParsePflaa(std::string_view sentence) {
  // $PFLAA,AlarmLevel,RelativeNorth,RelativeEast,RelativeVertical,IDType,ID,Track,TurnRate,
  //        GroundSpeed,ClimbRate,AcftType[,NoTrack,Source,RSSI]
  std::optional<Fields> f = Split(sentence, "PFLAA", 12);
  if (!f) return std::nullopt;
  Target t;
  std::optional<int> alarm = InRange((*f)[1], 0, 3);
  std::optional<double> north = Decimal((*f)[2]);
  std::optional<uint32_t> id = HexId((*f)[6]);
  std::optional<int> type = InRange((*f)[11], 0, 15, 16);
  // These four are mandatory: an empty field fails its conversion and drops the sentence, unlike
  // the optional ones below.
  if (!alarm || !north || std::fabs(*north) > kLargestDistanceM || !id || !type) return std::nullopt;
  t.alarmLevel = *alarm;
  t.relativeNorthM = *north;
  t.id = *id;
  t.aircraftType = *type;
  if (!(*f)[5].empty()) {
    std::optional<int> idType = InRange((*f)[5], 0, 3);
    if (!idType) return std::nullopt;
    t.idType = *idType;
  }
  // The turn rate has no place in Target; it is read only so that a malformed one still rejects
  // the sentence.
  bool hasTurnRate = false;
  double turnRate = 0;
  if (!Optional((*f)[3], -kLargestDistanceM, kLargestDistanceM, t.hasEast, t.relativeEastM) ||
      !Optional((*f)[4], -kLargestDistanceM, kLargestDistanceM, t.hasVertical, t.relativeVerticalM) ||
      !Optional((*f)[7], 0, 360, t.hasTrack, t.trackDeg) ||
      !Optional((*f)[8], -360, 360, hasTurnRate, turnRate) ||
      !Optional((*f)[9], 0, 1000, t.hasSpeed, t.groundSpeedMs) ||
      !Optional((*f)[10], -200, 200, t.hasClimb, t.climbRateMs))
    return std::nullopt;
  // The range check lets 360 through, which is the same direction as 0; folding it keeps trackDeg
  // below 360.
  if (t.hasTrack && t.trackDeg >= 360) t.trackDeg -= 360;
  return t;
}

}  // namespace kestra::flarm
