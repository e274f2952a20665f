#pragma once
#include "core/Geodesy.h"
#include "display/instruments/HsiGeometry.h"
#include "display/instruments/InstrumentReadings.h"
#include "nav/CKestraDoc.h"

namespace kestra {

// The instruments' inputs read from the document through its copying accessors.
// The HSI's values of a tick with the known track (degrees magnetic).
HsiValues ReadHsiValues(const CKestraDoc& doc, double trackMag);

// What a paint shows: track and bearing, cross-track, the approach inputs (the distance to
// the chosen runway's threshold from `position`) and the profile toward the next constraint.
InstrumentReadings ReadInstruments(const CKestraDoc& doc, const ApproachGuide& approach, const GeoPoint& position,
                                   double trackMag, bool approachActive, int pageUnit);

}  // namespace kestra
