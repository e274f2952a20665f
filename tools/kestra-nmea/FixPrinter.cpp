#include "FixPrinter.h"

#include <charconv>


namespace kestra::nmeatool {

namespace {

// Appends a value the way "%.*f" prints it (both round the exact binary value), but without
// printf's arbitrary-precision arithmetic, which a long replay would spend most of its time in.
void AppendFixed(std::string& out, double value, int decimals) {
  char text[64];
  auto [end, ec] = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
  if (ec == std::errc()) out.append(text, end);
}

template <typename Integer>
void AppendInteger(std::string& out, Integer value) {
  char text[24];
  auto [end, ec] = std::to_chars(text, text + sizeof text, value);
  if (ec == std::errc()) out.append(text, end);
}

}  // namespace

std::string FixPrinter::Row(uint64_t line) const {
  FixSnapshot s = fix_.Snapshot();
  const bool position = s.gpsPosition.IsValid();
  const bool speed = s.groundSpeedKt != kNoAngle;
  const bool track = s.trackMag != kNoAngle;
  const bool altitude = s.gpsAltitudeFt != kNoAltitude;
  std::string out;
  out.reserve(96);
  // A field: the value, or empty in CSV and "-" for people while it is unknown.
  auto field = [&](bool known, auto append) {
    if (known) append();
    else if (!csv_) out += '-';
  };
  auto latitude = [&] { AppendFixed(out, s.gpsPosition.lat * kDegPerRad, 7); };
  auto longitude = [&] { AppendFixed(out, s.gpsPosition.lon * kDegPerRad, 7); };
  auto groundSpeed = [&] { AppendFixed(out, s.groundSpeedKt, 2); };
  auto trueTrack = [&] { AppendFixed(out, fix_.TrueFromMagnetic(s.trackMag), 2); };
  auto feet = [&] { AppendInteger(out, s.gpsAltitudeFt); };
  if (csv_) {
    AppendInteger(out, line);
    out += ',';
    field(position, latitude);
    out += ',';
    field(position, longitude);
    out += ',';
    field(speed, groundSpeed);
    out += ',';
    field(track, trueTrack);
    out += ',';
    field(altitude, feet);
    out += ',';
    AppendInteger(out, s.fixQuality);
    out += ',';
    AppendInteger(out, s.satellitesUsed);
    return out;
  }
  const size_t inView = s.sky.size();
  out += "line ";
  AppendInteger(out, line);
  out += ": lat ";
  field(position, latitude);
  out += " lon ";
  field(position, longitude);
  out += "  ";
  field(speed, groundSpeed);
  out += " kt  track ";
  field(track, trueTrack);
  out += " T  alt ";
  field(altitude, feet);
  out += " ft  fix ";
  AppendInteger(out, s.fixQuality);
  out += "  sats used ";
  AppendInteger(out, s.satellitesUsed);
  out += "  in view ";
  AppendInteger(out, inView);
  return out;
}

}  // namespace kestra::nmeatool
