/*
 * Does great-circle arithmetic on a sphere, in radians, with north and east positive. The
 * `GeoPoint` functions wrap the ones taking plain numbers or share `CourseOffPole` with them, and
 * convert to nautical miles or degrees only at the end. Points are not checked for the "no value"
 * sentinel, so callers must test `IsValid` first.
 */
#include "core/Geodesy.h"

#include <cmath>

#include "core/Numbers.h"

namespace kestra {

bool SamePlace(const GeoPoint& a, const GeoPoint& b) {
  return std::fabs(a.lat - b.lat) < kSamePlaceTolerance &&
         std::fabs(a.lon - b.lon) < kSamePlaceTolerance;
}

double GreatCircleDistance(double lat1, double lon1, double lat2, double lon2) {
  double sinHalfLat = std::sin((lat1 - lat2) / 2);
  double sinHalfLon = std::sin((lon1 - lon2) / 2);
  // The haversine form keeps its precision for points close together, where the arc cosine formula
  // loses digits.
  return 2 * std::asin(std::sqrt(sinHalfLat * sinHalfLat +
                                 std::cos(lat1) * std::cos(lat2) * sinHalfLon * sinHalfLon));
}

double DistanceNm(const GeoPoint& a, const GeoPoint& b) {
  return GreatCircleDistance(a.lat, a.lon, b.lat, b.lon) * kNmPerRad;
}

namespace {

double CourseOffPole(double lat1, double lon1, double lat2, double lon2) {
  double cosLat1 = std::cos(lat1);
  // A cosine below 0.001 means within about 3.4 nm of a pole, where the course hardly has a
  // meaning; all directions lead south from the north pole and north from the south pole.
  if (cosLat1 < 0.001) return lat1 > 0 ? kPi : 0.0;
  double cosLat2 = std::cos(lat2);
  double y = std::sin(lon2 - lon1) * cosLat2;
  double x = cosLat1 * std::sin(lat2) - std::sin(lat1) * cosLat2 * std::cos(lon2 - lon1);
  // `atan2` gives -pi to pi; the modulo turns due west from -pi/2 into 3 pi/2.
  return PositiveModulo(std::atan2(y, x), 2 * kPi);
}

}  // namespace

double InitialCourse(double lat1, double lon1, double lat2, double lon2) {
  if (lat1 == lat2 && lon1 == lon2) return 0.0;
  return CourseOffPole(lat1, lon1, lat2, lon2);
}

double Course(const GeoPoint& a, const GeoPoint& b) {
  if (SamePlace(a, b)) return 0.0;
  return CourseOffPole(a.lat, a.lon, b.lat, b.lon);
}

double BearingDeg(const GeoPoint& a, const GeoPoint& b) { return Course(a, b) * kDegPerRad; }

GeoPoint DestinationPoint(double lat1, double lon1, double d, double tc) {
  double sinLat1 = std::sin(lat1), cosLat1 = std::cos(lat1);
  double lat = std::asin(sinLat1 * std::cos(d) + cosLat1 * std::sin(d) * std::cos(tc));
  // Longitude has no meaning at a pole, so the starting one is kept.
  if (std::cos(lat) == 0.0) return {lat, lon1};
  double dLon = std::atan2(std::sin(tc) * std::sin(d) * cosLat1, std::cos(d) - sinLat1 * std::sin(lat));
  // Adding pi before the modulo and taking it off after wraps at the date line: 190 degrees
  // becomes 370, then 10, then -170.
  return {lat, PositiveModulo(lon1 + dLon + kPi, 2 * kPi) - kPi};
}

GeoPoint GreatCircleMidLongitude(double lat1, double lon1, double lat2, double lon2) {
  double lon = (lon1 + lon2) / 2;
  double s = std::sin(lon1 - lon2);
  // With equal longitudes the circle runs along the meridian itself and the division below would
  // be by zero, so the mean latitude is taken.
  if (s == 0.0) return {(lat1 + lat2) / 2, lon};
  double num = std::sin(lat1) * std::cos(lat2) * std::sin(lon - lon2) -
               std::sin(lat2) * std::cos(lat1) * std::sin(lon - lon1);
  return {std::atan(num / (std::cos(lat1) * std::cos(lat2) * s)), lon};
}

}  // namespace kestra
