#pragma once
#include <string>
#include <string_view>

#include "nav/TrackLog.h"

namespace kestra {

// A track for Google Earth (KML 2.2): one placemark per segment, a line through its points at
// the altitudes they were logged with (a point alone where a segment has one), with the
// segment's first and last time. Where a segment has a point without altitude it is drawn on
// the ground instead of inventing heights.
class KmlTrackFile {
 public:
  // An error text in `error` when a point has no valid position or the track has none.
  static std::string WriteTrack(const TrackRecord& track, std::string_view name, std::string& error);
};

}  // namespace kestra
