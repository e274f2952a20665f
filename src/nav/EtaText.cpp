/*
 * Adds the ETE to the local time in seconds of the day and wraps past midnight.
 */
#include "nav/EtaText.h"

#include <cstdio>

namespace kestra {

std::string FormatEta(const std::tm& nowLocal, int eteSeconds) {
  if (eteSeconds < 0) return {};
  if (eteSeconds >= 86400) return "99:99";
  // 10:00:01 plus 60 s makes 36120, shown as 10:02.
  const long total = nowLocal.tm_hour * 3600L + nowLocal.tm_min * 60L + nowLocal.tm_sec + eteSeconds + 59;
  char text[16];
  std::snprintf(text, sizeof text, "%02ld:%02ld", (total / 3600) % 24, (total / 60) % 60);
  return text;
}

}  // namespace kestra
