#pragma once

namespace kestra {

// Sentinels meaning "no value"; compared with exact equality.
inline constexpr double kNoAngle = 1000.0;
inline constexpr double kNoDistance = 30001.0;
inline constexpr double kNoPosition = 12345.0;
inline constexpr int kNoAltitude = -2147483647 - 1;
inline constexpr int kNoAltCorrection = -12345678;

inline constexpr double kDegPerRad = 57.29577951308232;
inline constexpr double kRadPerDeg = 0.017453292519943295;
// One minute of arc is one nautical mile: 180 * 60 / pi.
inline constexpr double kNmPerRad = 3437.7467707849396;
inline constexpr double kFeetPerNm = 6076.115485564304;
inline constexpr double kFeetPerMetre = 3.2808398950131235;
inline constexpr double kMetresPerFoot = 0.3048;
inline constexpr double kKnotsPerKmh = 0.5399568;
inline constexpr double kStatuteMilesPerNm = 1.1507794;
inline constexpr double kKmPerNm = 1.852;
inline constexpr double kPi = 3.14159265358979323846;

// About 25 ft on the ground, in radians.
inline constexpr double kSamePlaceTolerance = 1.1970049786594442e-6;

// A position in radians, north and east positive. Empty when either member holds kNoPosition.
struct GeoPoint {
  double lat = kNoPosition;
  double lon = kNoPosition;

  constexpr GeoPoint() = default;
  constexpr GeoPoint(double latRad, double lonRad) : lat(latRad), lon(lonRad) {}

  constexpr bool IsValid() const { return lat != kNoPosition && lon != kNoPosition; }
  constexpr void Reset() { lat = lon = kNoPosition; }
  friend constexpr bool operator==(const GeoPoint&, const GeoPoint&) = default;
};

bool SamePlace(const GeoPoint& a, const GeoPoint& b);

// Great circles on the sphere of kNmPerRad; angles in radians.
double GreatCircleDistance(double lat1, double lon1, double lat2, double lon2);
double DistanceNm(const GeoPoint& a, const GeoPoint& b);
// True course in [0, 2 pi) at point 1 toward point 2; 0 for the same point, pi from the north
// pole, 0 from the south pole.
double InitialCourse(double lat1, double lon1, double lat2, double lon2);
// As InitialCourse, but points within kSamePlaceTolerance give 0.
double Course(const GeoPoint& a, const GeoPoint& b);
// Course in degrees [0, 360).
double BearingDeg(const GeoPoint& a, const GeoPoint& b);
// The point a central angle `d` away on initial true course `tc`; longitude in [-pi, pi).
GeoPoint DestinationPoint(double lat1, double lon1, double d, double tc);
// The point where the great circle through both points crosses their middle meridian.
GeoPoint GreatCircleMidLongitude(double lat1, double lon1, double lat2, double lon2);

}  // namespace kestra
