/*
 * Tells what is known about each runway end and builds its description from flags, light codes and
 * remarks.
 */
#include "navdb/RunwayRecord.h"

#include "navdb/RunwayTexts.h"

namespace kestra {

bool RunwayRecord::HasEndPosition(bool highEnd) const {
  return EndPos(highEnd).IsValid() && EndHeading(highEnd) != kNoAngle;
}

bool RunwayRecord::HasEndElevation(bool highEnd, int32_t fallbackElev) const {
  return EndPos(highEnd).IsValid() &&
         (EndElev(highEnd) != kNoAltitude || fallbackElev != kNoAltitude);
}

bool RunwayRecord::IsHardSurface() const { return IsHardSurfaceCode(surface); }

std::string RunwayRecord::GetEndText(bool highEnd) const {
  // Both ends use the same bit layout, eight bits apart, so one set of cases serves both: 0x600
  // shifts to 6, a left pattern with good markings.
  uint32_t endFlags = highEnd ? flags >> 8 : flags;
  std::string text;
  auto addLine = [&text](const std::string& line) {
    // The break goes in front of a line, so after the pattern text, which ends in its own break,
    // an empty line follows.
    if (!text.empty()) text += "\r\n";
    text += line;
  };
  switch (endFlags & 3) {
    case 1: text += "PATTERN: RIGHT\r\n"; break;
    case 2: text += "PATTERN: LEFT\r\n"; break;
    default: break;
  }
  switch (endFlags & 0xC) {
    case 4: addLine("MARKINGS: GOOD\r\n"); break;
    case 8: addLine("MARKINGS: FAIR\r\n"); break;
    case 12: addLine("MARKINGS: POOR\r\n"); break;
    default: break;
  }
  for (uint8_t code : EndLights(highEnd)) {
    const char* light = LightingText(code);
    if (*light) addLine(light);
  }
  if (!info.empty()) addLine(info);
  return text;
}

}  // namespace kestra
