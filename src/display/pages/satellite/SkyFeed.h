#pragma once
#include <string>

#include "display/pages/satellite/SkyPlot.h"

namespace kestra {

class CKestraDoc;

// What the satellite page shows of the document: the receiver's satellites and differential
// flag, with `linkStatus` the receiver link's status text (empty while connected).
SkyInput ReadSky(CKestraDoc& doc, const std::string& linkStatus);

}  // namespace kestra
