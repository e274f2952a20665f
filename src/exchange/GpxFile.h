#pragma once
#include <string>
#include <string_view>

#include "nav/ExchangePlan.h"
#include "nav/TrackLog.h"

namespace kestra {

// GPX 1.1 (and 1.0, whose routes and waypoints look the same): a plan is the file's first
// route (<rte> with its <rtept>s), or, without a route, its waypoints (<wpt>) in file order.
// <ele> is the altitude (metres), <name> the identifier, <type> or <sym> the kind.
class GpxFile {
 public:
  // An error text ("trip.gpx:12: ..."), empty when `out` holds the plan.
  static std::string ReadPlan(std::string_view bytes, const std::string& fileName, ExchangePlan& out);
  static std::string WritePlan(const ExchangePlan& plan);
  // The track as one <trk>, a <trkseg> per segment, every point with its time (UTC) and the
  // altitude it was logged with; an error text when a point has no valid position.
  static std::string WriteTrack(const TrackRecord& track, std::string_view name, std::string& error);
};

}  // namespace kestra
