/*
 * Decides how an obstacle is marked, either by its height above ground or by its clearance below
 * the aircraft.
 */
#include "display/map/ObstacleRules.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "core/Geodesy.h"

namespace kestra::obstaclerules {

int SymbolHeight(int r) {
  if (r <= 1) return 38;
  if (r <= 4) return 34;
  if (r <= 8) return 30;
  if (r <= 15) return 26;
  if (r <= 25) return 22;
  if (r <= 40) return 20;
  return 16;
}

ObstacleMark Mark(int topFt, int heightFt, int altitudeFt, int thresholdFt, bool editMode) {
  ObstacleMark m;
  char buf[32];
  if (editMode || altitudeFt == kNoAltitude) {
    if (heightFt < thresholdFt) return m;
    // Rounds up, so a top is never understated: 1234 ft gives 13.
    std::snprintf(buf, sizeof buf, "%d", (topFt + 99) / 100);
    m.kind = ObstacleMark::kGrid;
    m.text = buf;
    return m;
  }
  int64_t c = int64_t(altitudeFt) - topFt;
  // The 100 ft floor keeps a small threshold from ending the drawing before a danger mark.
  if (c >= 100 && c > thresholdFt) {
    m.kind = ObstacleMark::kStop;
    return m;
  }
  m.kind = c >= 100 ? ObstacleMark::kCaution : ObstacleMark::kDanger;
  // Truncates toward zero: 250 ft of clearance gives "-02", 50 gives "+00", -250 gives "+02".
  int64_t hundreds = c / 100;
  std::snprintf(buf, sizeof buf, "%c%02lld", hundreds < 1 ? '+' : '-', static_cast<long long>(std::llabs(hundreds)));
  m.text = buf;
  return m;
}

}  // namespace kestra::obstaclerules
