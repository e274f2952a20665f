#include "display/navdata/NavDataFeed.h"

namespace kestra {

NavDataInputs ReadNavData(CKestraDoc& doc, bool newFix) {
  NavDataInputs in;
  in.newFix = newFix;
  in.hasFix = doc.HasFix(false) != 0;
  in.position = doc.CurrentPosition();
  const NavigationState nav = doc.Navigation();
  in.activeId = nav.activeIdent.empty() && !nav.activeKey.empty() ? nav.activeKey : nav.activeIdent;
  in.groundSpeedKt = doc.GroundSpeed();
  in.trackDeg = doc.CurrentTrack();
  in.altitudeFt = doc.Altitude();
  // Flying to a waypoint, or to a runway's threshold for an approach (which has no waypoint
  // key): on final the pilot still needs the distance to the threshold.
  if (!nav.activeKey.empty() || (nav.approachMode && nav.activePos.IsValid())) {
    in.bearingDeg = nav.bearingToActiveMag;
    in.distanceNm = nav.distToActiveNm;
    in.crossTrackNm = doc.SignedCrossTrack();
    in.eteSeconds = doc.EteSeconds();
    in.etaText = doc.EtaText();
  }
  in.altitudeCorrected = doc.AltitudeCorrection() != kNoAltCorrection;
  in.altitudeInMetres = doc.Options().altUnit == 1;
  in.unit = doc.Options().Unit();
  return in;
}

}  // namespace kestra
