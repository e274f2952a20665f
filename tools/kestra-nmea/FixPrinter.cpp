#include "FixPrinter.h"

#include <cstdio>

#include "gps/SatelliteWord.h"

namespace kestra::nmeatool {

namespace {

std::string Fixed(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

}  // namespace

std::string FixPrinter::Row(uint64_t line) const {
  FixSnapshot s = fix_.Snapshot();
  bool position = s.gpsPosition.IsValid();
  std::string lat = position ? Fixed(s.gpsPosition.lat * kDegPerRad, 7) : "";
  std::string lon = position ? Fixed(s.gpsPosition.lon * kDegPerRad, 7) : "";
  std::string speed = s.groundSpeedKt != kNoAngle ? Fixed(s.groundSpeedKt, 2) : "";
  std::string track = s.trackMag != kNoAngle ? Fixed(fix_.TrueFromMagnetic(s.trackMag), 2) : "";
  std::string altitude = s.gpsAltitudeFt != kNoAltitude ? std::to_string(s.gpsAltitudeFt) : "";
  if (csv_) {
    return std::to_string(line) + "," + lat + "," + lon + "," + speed + "," + track + "," + altitude + "," +
           std::to_string(s.fixQuality) + "," + std::to_string(s.satellitesUsed);
  }
  int inView = 0;
  for (uint32_t word : s.satellites) inView += word != 0;
  auto or_dash = [](const std::string& text) { return text.empty() ? std::string("-") : text; };
  return "line " + std::to_string(line) + ": lat " + or_dash(lat) + " lon " + or_dash(lon) + "  " +
         or_dash(speed) + " kt  track " + or_dash(track) + " T  alt " + or_dash(altitude) + " ft  fix " +
         std::to_string(s.fixQuality) + "  sats used " + std::to_string(s.satellitesUsed) + "  in view " +
         std::to_string(inView);
}

}  // namespace kestra::nmeatool
