/*
 * Gathers the satellite page's input from the document's fix and the link status.
 */
#include "display/pages/satellite/SkyFeed.h"

#include "core/StringTable.h"
#include "nav/CKestraDoc.h"

namespace kestra {

SkyInput ReadSky(CKestraDoc& doc, const std::string& linkStatus) {
  SkyInput input;
  input.satellites = doc.Fix().RequestSky();
  input.differential = doc.Fix().IsDifferentialFix();
  input.status = linkStatus;
  // Loaded regardless of `status`; BuildSkyScene shows it only when that is empty.
  input.connected = LoadString(strings::kConnected);
  return input;
}

}  // namespace kestra
