#pragma once
#include <array>
#include <optional>
#include <string>

#include "core/Geodesy.h"
#include "display/common/PixelShapes.h"

namespace kestra {

// What the HSI shows, in whole degrees magnetic where the rose needs them.
struct HsiValues {
  int trackDeg = 1000;  // 1000: unknown
  int courseDeg = 0;
  double deviationDeg = 0.0;  // kNoAngle: none
  int toFrom = 0;  // +1 TO, -1 FROM, 0 no indication
  double bearingDeg = kNoAngle;
};

// The HSI inputs of one tick from the document's navigation values (degrees magnetic, the
// usual sentinels for unknown): track rounded, course rounded, TO/FROM from the desired track
// against the course from the active waypoint to the aircraft.
HsiValues ComputeHsiValues(double trackMag, double desiredTrackMag, double courseDeviationDeg,
                           double radialFromActiveMag, double bearingMag);

// The geometry of the heading-up HSI: a compass rose of radius r around the centre with the
// track at the top, the course needle and deviation bar of radius R = r - 20, the TO/FROM
// triangle, the bearing notch on the rim and the track read-out above the rose. Angles are
// drawing angles (0 right, 90 up) from the whole-degree tables; every point is rounded once.
class HsiGeometry {
 public:
  static constexpr int kTicks = 36;
  static constexpr double kFullScaleDeg = 10.0;

  struct RoseTick {
    Segment line;  // from the rim inward
    int angleDeg = 0;
    int value = 0;  // heading in degrees
    int length = 0;
  };
  struct Triangle {
    std::array<IntPoint, 3> points;
    bool noIndication = false;  // drawn red
  };

  // The rose fills a square of half-side min(x, 200) around the centre, less 15 on each side.
  void SetCentre(int x, int y);
  // A deviation other than kNoAngle is clamped to full scale.
  void SetValues(const HsiValues& values);
  const HsiValues& Values() const { return values_; }

  IntPoint Centre() const { return centre_; }
  int RoseRadius() const { return roseRadius_; }
  int NeedleRadius() const { return roseRadius_ - 20; }

  std::array<RoseTick, kTicks> RoseTicks() const;
  // The label of a tick ("N", "3", ...) or empty for the ticks between the multiples of 30.
  static std::string TickLabel(const RoseTick& tick);
  // Where a label of the measured size stands, just inside its tick.
  PixelRect LabelBox(const RoseTick& tick, int textWidth, int textHeight) const;

  // "%03d" of the track or "..." when unknown; the box above the rose for the measured text.
  std::string TrackText() const;
  PixelRect TrackBox(int textWidth, int textHeight) const;
  // The lubber mark under the read-out: a polyline pointing at the rim.
  std::array<IntPoint, 5> LubberMark() const;

  // Two groups of four chords each side of the bearing, on and just outside the rim; none
  // without a bearing.
  std::optional<std::array<Segment, 8>> BearingNotch() const;

  // Drawing angle of the course needle (90 when the course equals the track).
  int NeedleAngle() const;
  Triangle ToFromTriangle() const;
  // Five marks each side of the centre across the needle, 2 degrees of deviation apart.
  std::array<Segment, 10> DeviationMarks() const;
  // The needle's head part and tail part (the deviation bar moves between them).
  std::array<Segment, 2> Needle() const;
  std::optional<Segment> DeviationBar() const;
  std::array<IntPoint, 3> ArrowHead() const;

 private:
  double PixelsPerDegree() const;

  IntPoint centre_;
  int roseRadius_ = 0;
  HsiValues values_;
};

}  // namespace kestra
