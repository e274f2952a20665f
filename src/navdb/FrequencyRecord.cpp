/*
 * Turns a frequency into text and chooses the name shown for it.
 */
#include "navdb/FrequencyRecord.h"

#include <cstdio>

#include "navdb/FrequencyTypes.h"

namespace kestra {

std::string FrequencyRecord::FormatFreq(int which, bool bare) const {
  // Any `which` other than 2 selects the first value and its unit.
  double value = which == 2 ? freq2 : freq1;
  bool khz = which == 2 ? freq2InKhz : freq1InKhz;
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.6f", value);
  std::string text = buffer;
  // Texts without a point, such as "inf", are left alone. 118.000000 is cut to "118." and then
  // gets one zero back.
  if (text.find('.') != std::string::npos) {
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.push_back('0');
  }
  if (bare) return text;
  return "\t" + text + (khz ? " KHz" : " MHz") + "\r\n";
}

std::string FrequencyRecord::DisplayName() const {
  return name.empty() ? FrequencyLongName(type) : name;
}

}  // namespace kestra
