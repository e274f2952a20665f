#pragma once
#include <optional>
#include <string>
#include <vector>

#include "core/Geodesy.h"
#include "core/Units.h"
#include "display/common/PixelShapes.h"

namespace kestra {

// What the approach display reads: the navigation values and the chosen runway.
struct ApproachInputs {
  double courseDeviationDeg = kNoAngle;
  double signedCrossTrackNm = kNoDistance;  // positive when left of the course
  int altitudeFt = kNoAltitude;
  int runwayElevationFt = kNoAltitude;
  double distanceToThresholdNm = kNoDistance;
  int pageUnit = 0;
  DistanceUnit unit = DistanceUnit::kNauticalMiles;  // of the cross-track text
};

// The approach needles: the lateral one at full scale 2.25 degrees, the glide-path one at
// +-1 degree around a 3-degree path, both 5 page units; kNoOffset where there is no value.
struct ApproachGuidanceValues {
  int lateralOffset = kNoOffset;
  int verticalOffset = kNoOffset;  // positive: the aircraft is below the path
  std::string crossTrackText;
  std::string verticalText;
  int heightAbovePathFt = kNoAltitude;
  int crossTrackFt = kNoAltitude;
};
ApproachGuidanceValues ApproachValues(const ApproachInputs& in);

// The profile toward the next altitude constraint: the path angle (radians, negative when
// descending) and the distance to the constraint.
struct VnavInputs {
  int targetAltitudeFt = kNoAltitude;
  double pathAngleRad = 0.0;
  double targetDistanceNm = 0.0;
  int altitudeFt = kNoAltitude;
  double groundSpeedKt = kNoAngle;
  int pageUnit = 0;
};

// The vertical-navigation indicator: the bar at full scale +-3 degrees off the path (5 page
// units), the height above the path and the vertical speed that reaches the constraint
// (feet per minute, a multiple of 10; none without a ground speed).
struct VnavGuidanceValues {
  int verticalOffset = kNoOffset;
  std::string verticalText;
  std::optional<int> verticalSpeedFpm;
  int heightAbovePathFt = kNoAltitude;
};
VnavGuidanceValues VnavValues(const VnavInputs& in);

// What DrawGuidance strokes around its centre P with page unit u: the needles (or the vnav
// bar), the scale and where its texts stand once measured.
class GuidanceLayout {
 public:
  GuidanceLayout(IntPoint centre, int pageUnit, bool vnavStyle) : p_(centre), u_(pageUnit), vnav_(vnavStyle) {}

  std::vector<Segment> Needles(int verticalOffset, int lateralOffset) const;
  std::vector<Segment> Scale() const;
  // Top-left of the cross-track text (right edge fixed, bottom 10 px above the centre).
  IntPoint CrossTrackTextAt(int textWidth, int textHeight) const;
  IntPoint VerticalTextAt() const;

 private:
  IntPoint p_;
  int u_;
  bool vnav_;
};

}  // namespace kestra
