#pragma once

namespace kestra {

class NavRecord;
class AirspaceRecord;
struct ObstacleRecord;

// What the area queries of the navigation database hand their finds to. Every operation does
// nothing by default; a non-zero result ends the query (except where a query says otherwise).
// Records offered may be scratch objects refilled for the next find: keep a Clone().
class AreaVisitor {
 public:
  virtual ~AreaVisitor() = default;
  virtual int Visit(const NavRecord& record, void* context);
  virtual int VisitObstacle(const ObstacleRecord& obstacle, void* context);
  virtual int VisitAirspace(const AirspaceRecord& airspace, void* context);
  // `points` are latitude/longitude pairs of 32-bit floats in radians; `count` floats.
  virtual int AddOutline(const float* points, int count, void* context);
};

}  // namespace kestra
