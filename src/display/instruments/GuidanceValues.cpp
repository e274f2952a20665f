/*
 * Turns navigation values into needle offsets in pixels and matching texts, then into line
 * segments around a centre. ApproachValues() and VnavValues() clamp each angle to its scale, so a
 * needle stops at 5 page units; a missing input leaves kNoOffset, for which
 * GuidanceLayout::Needles() draws nothing. Both must be given the same page unit as the layout, or
 * needles and scale disagree.
 */
#include "display/instruments/GuidanceValues.h"

#include <algorithm>
#include <cmath>

#include "core/Numbers.h"
#include "display/instruments/GuidanceText.h"

namespace kestra {

namespace {

// The cross-track read-outs take feet with this shorter factor.
constexpr double kCrossTrackFeetPerNm = 6076.115;
constexpr double kGlidePathDeg = 3.0;
constexpr double kLateralFullScaleDeg = 2.25;
constexpr double kVnavFullScaleDeg = 3.0;

double Degrees(double radians) { return radians * 180.0 / kPi; }
double Radians(double degrees) { return degrees * kPi / 180.0; }

}  // namespace

ApproachGuidanceValues ApproachValues(const ApproachInputs& in) {
  ApproachGuidanceValues out;
  const int fullScale = 5 * in.pageUnit;
  if (in.courseDeviationDeg != kNoAngle) {
    const double d = std::clamp(in.courseDeviationDeg, -kLateralFullScaleDeg, kLateralFullScaleDeg);
    // With a page unit of 8 full scale is 40 px: 1.125 degrees gives 20, and anything beyond 2.25
    // gives 40.
    out.lateralOffset = RoundHalfAway(fullScale * d / kLateralFullScaleDeg);
    // Nested on purpose of the data: without a course deviation there is no cross-track text
    // either.
    if (in.signedCrossTrackNm != kNoDistance) {
      out.crossTrackText = CrossTrackText(in.signedCrossTrackNm, in.unit);
      out.crossTrackFt = RoundHalfAway(in.signedCrossTrackNm * kCrossTrackFeetPerNm);
    }
  }
  if (in.altitudeFt != kNoAltitude && in.runwayElevationFt != kNoAltitude && in.distanceToThresholdNm != kNoDistance) {
    const double distanceFt = in.distanceToThresholdNm * kFeetPerNm;
    const double height = static_cast<double>(in.altitudeFt) - in.runwayElevationFt;
    // atan2: over the threshold itself the angle is still defined.
    const double angle = std::clamp(Degrees(std::atan2(height, distanceFt)), kGlidePathDeg - 1, kGlidePathDeg + 1);
    // The minus makes "below the path" positive, which Needles() draws upward. At 2 nm and 500 ft
    // above the runway the angle is about 2.36 degrees; with a page unit of 8 the offset is 26.
    out.verticalOffset = -RoundHalfAway(fullScale * (angle - kGlidePathDeg));
    // In the same example the path stands 637 ft above the runway, so the result is -137.
    out.heightAbovePathFt = RoundHalfAway(height) - RoundHalfAway(std::tan(Radians(kGlidePathDeg)) * distanceFt);
    out.verticalText = HeightAbovePathText(out.heightAbovePathFt);
  }
  return out;
}

VnavGuidanceValues VnavValues(const VnavInputs& in) {
  VnavGuidanceValues out;
  const double distanceFt = in.targetDistanceNm * kFeetPerNm;
  // Written as !(x > 0) so that NaN is refused along with zero and negative distances; the
  // division below needs a positive one.
  if (in.altitudeFt == kNoAltitude || in.targetAltitudeFt == kNoAltitude || !(distanceFt > 0)) return out;
  const double climb = static_cast<double>(in.targetAltitudeFt) - in.altitudeFt;
  const double path = Degrees(in.pathAngleRad);
  const double angle = std::clamp(Degrees(std::atan(climb / distanceFt)), path - kVnavFullScaleDeg, path + kVnavFullScaleDeg);
  // No minus here: needing a steeper climb than the path already means that the aircraft is below
  // it.
  out.verticalOffset = RoundHalfAway((angle - path) / kVnavFullScaleDeg * 5 * in.pageUnit);
  // The path's height at the aircraft is the target altitude less tan(angle) times the distance.
  // On a -3 degree path 10 nm out, 3000 ft above the target, this gives -3184 + 3000 = -184.
  out.heightAbovePathFt = RoundHalfAway(std::tan(in.pathAngleRad) * distanceFt) + (in.altitudeFt - in.targetAltitudeFt);
  out.verticalText = HeightAbovePathText(out.heightAbovePathFt);
  if (in.groundSpeedKt != kNoAngle && in.groundSpeedKt > 0) {
    // Tenths of a minute to the constraint, so the result comes out in tens of feet.
    const double tenthsOfMinutes = in.targetDistanceNm / in.groundSpeedKt * 600.0;
    // 10 nm at 120 kt is 50 tenths of a minute; a climb of -3000 ft gives -60, times 10 is -600 ft
    // per minute.
    if (tenthsOfMinutes > 0) out.verticalSpeedFpm = RoundHalfAway(climb / tenthsOfMinutes) * 10;
  }
  return out;
}

std::vector<Segment> GuidanceLayout::Needles(int v, int l) const {
  std::vector<Segment> lines;
  if (vnav_) {
    // Screen y grows downward, so subtracting `v` raises the bar. The vnav style ignores `l`.
    if (v != kNoOffset) lines.push_back({{p_.x - 20, p_.y - v}, {p_.x + 20, p_.y - v}});
    return lines;
  }
  if (l != kNoOffset) lines.push_back({{p_.x + l, p_.y - 5 * u_}, {p_.x + l, p_.y + 5 * u_}});
  if (v != kNoOffset) lines.push_back({{p_.x - 5 * u_, p_.y - v}, {p_.x + 5 * u_, p_.y - v}});
  return lines;
}

std::vector<Segment> GuidanceLayout::Scale() const {
  std::vector<Segment> lines;
  for (int i = -5; i <= 5; ++i) {
    if (i == 0) {
      // The vnav scale marks the path itself with a double line.
      if (vnav_) {
        lines.push_back({{p_.x - u_, p_.y - 1}, {p_.x + u_, p_.y - 1}});
        lines.push_back({{p_.x - u_, p_.y + 1}, {p_.x + u_, p_.y + 1}});
      }
      continue;
    }
    // The row of lateral marks is left out in the vnav style, which has no lateral needle.
    if (!vnav_) lines.push_back({{p_.x + i * u_, p_.y - u_ / 2}, {p_.x + i * u_, p_.y + u_ / 2}});
    lines.push_back({{p_.x - u_ / 2, p_.y + i * u_}, {p_.x + u_ / 2, p_.y + i * u_}});
  }
  return lines;
}

IntPoint GuidanceLayout::CrossTrackTextAt(int textWidth, int textHeight) const {
  // The right edge stays at 5 * (u_ + 5) from the centre, 65 px for a page unit of 8, so longer
  // text grows leftward.
  return {p_.x + 5 * (u_ + 5) - textWidth, p_.y - 10 - textHeight};
}

IntPoint GuidanceLayout::VerticalTextAt() const {
  return vnav_ ? IntPoint{p_.x - 25, p_.y + 5 * (u_ + 1)} : IntPoint{p_.x + 10, p_.y + 4 * u_};
}

}  // namespace kestra
