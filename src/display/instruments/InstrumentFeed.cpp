/*
 * Copies the navigation document's values into the plain structs that the HSI and the guidance
 * displays draw from. The track comes from the caller in both functions, not from the document.
 */
#include "display/instruments/InstrumentFeed.h"

namespace kestra {

HsiValues ReadHsiValues(const CKestraDoc& doc, double trackMag) {
  return ComputeHsiValues(trackMag, doc.DesiredTrackMag(), doc.Outputs().courseDeviationDeg, doc.RadialFromActive(),
                          doc.BearingToActive());
}

InstrumentReadings ReadInstruments(const CKestraDoc& doc, const ApproachGuide& approach, const GeoPoint& position,
                                   double trackMag, bool approachActive, int pageUnit) {
  InstrumentReadings r;
  const NavigationState nav = doc.Navigation();
  r.track = trackMag;
  r.bearing = nav.bearingToActiveMag;
  r.crossTrackNm = doc.SignedCrossTrack();
  r.unit = doc.Options().Unit();
  const int altitude = doc.Altitude();
  // Without a chosen runway the approach stays inactive and its inputs keep their defaults, even
  // when the caller passes approachActive as true.
  if (approachActive) {
    if (const ApproachRunway* runway = approach.Runway()) {
      r.approachActive = true;
      r.approach.courseDeviationDeg = nav.courseDeviationDeg;
      r.approach.signedCrossTrackNm = r.crossTrackNm;
      r.approach.altitudeFt = altitude;
      r.approach.runwayElevationFt = runway->elevationFt;
      // With an unknown position or threshold the distance keeps its initial value.
      if (position.IsValid() && runway->threshold.IsValid())
        r.approach.distanceToThresholdNm = DistanceNm(position, runway->threshold);
      r.approach.pageUnit = pageUnit;
      r.approach.unit = r.unit;
    }
  }
  // Filled whether or not an approach is active, so the vertical profile does not depend on the
  // branch above.
  r.vnav.targetAltitudeFt = nav.vnavTargetAlt;
  r.vnav.pathAngleRad = nav.vnavPathAngle;
  r.vnav.targetDistanceNm = nav.vnavTargetDistNm;
  r.vnav.altitudeFt = altitude;
  r.vnav.groundSpeedKt = doc.GroundSpeed();
  r.vnav.pageUnit = pageUnit;
  return r;
}

}  // namespace kestra
