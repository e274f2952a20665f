/*
 * Looks up the record nearest to a position by running an area query over a latitude/longitude box
 * and handing each record it yields to a visitor that keeps the closest. In fix mode the user's
 * own fixes pass through the same visitor after the query, so both sources compete for one
 * minimum.
 */
#include "nav/NearestRecord.h"

#include "core/Numbers.h"
#include "navdb/AreaVisitor.h"
#include "navdb/NavDatabase.h"
#include "nav/UserFixes.h"

namespace kestra {

namespace {

constexpr int kAirportKind = 1;
constexpr int kFixKind = 3;
constexpr double kAirportRadiusNm = 3;
constexpr double kFixRadiusNm = 20;

class ClosestVisitor : public AreaVisitor {
 public:
  explicit ClosestVisitor(const GeoPoint& reference) : reference_(reference) {}
  int Visit(const NavRecord& record, void*) override {
    double distance = DistanceNm(reference_, record.position);
    // The first record is taken whatever its distance, so the initial closestNm_ of 0 is never
    // compared. The strict comparison lets the earlier of two equally distant records stand.
    if (!closest_ || distance < closestNm_) {
      closest_ = record.Clone();
      closestNm_ = distance;
    }
    return 0;
  }
  std::unique_ptr<NavRecord> Take() { return std::move(closest_); }

 private:
  GeoPoint reference_;
  std::unique_ptr<NavRecord> closest_;
  double closestNm_ = 0;
};

// Wraps into -180 up to but not including 180: 190 becomes 370, then 10, then -170.
double LongitudeDeg(double lonRad) { return PositiveModulo(lonRad * kDegPerRad + 180, 360) - 180; }

}  // namespace

// The corners lie on the diagonals, so a radius of 20 nm puts the sides about 14.1 nm from the
// centre. Across the 180 degree meridian the western longitude comes out greater than the eastern
// one.
AreaBox AreaBoxAround(const GeoPoint& centre, double radiusNm) {
  const double radius = radiusNm / kNmPerRad;
  GeoPoint northWest = DestinationPoint(centre.lat, centre.lon, radius, 315 * kRadPerDeg);
  GeoPoint southEast = DestinationPoint(centre.lat, centre.lon, radius, 135 * kRadPerDeg);
  return AreaBox{LongitudeDeg(northWest.lon), LongitudeDeg(southEast.lon), southEast.lat * kDegPerRad,
                 northWest.lat * kDegPerRad};
}

std::unique_ptr<NavRecord> FindNearestRecord(NavDatabase& database, const GeoPoint& position, bool fixMode,
                                             const UserFixes* userFixes) {
  if (!position.IsValid()) return nullptr;
  const AreaBox box = AreaBoxAround(position, fixMode ? kFixRadiusNm : kAirportRadiusNm);
  ClosestVisitor visitor(position);
  database.SearchArea(box, visitor, nullptr, true, fixMode ? kFixKind : kAirportKind);
  if (fixMode && userFixes) {
    for (const auto& [key, fix] : userFixes->All()) visitor.Visit(*fix, nullptr);
  }
  return visitor.Take();
}

}  // namespace kestra
