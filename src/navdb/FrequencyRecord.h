#pragma once
#include <string>

namespace kestra {

// One radio frequency of an airport (up to two values of one type).
class FrequencyRecord {
 public:
  // "%.6f" without trailing zeros, one zero kept after the point ("118.0", "121.975"). When
  // not bare: "\t118.0 MHz\r\n" (or "KHz"). `which` is 1 or 2.
  std::string FormatFreq(int which, bool bare) const;
  // The name, or the type's long name when there is none.
  std::string DisplayName() const;

  int type = -1;  // index into the frequency types; -1 until set
  std::string name;
  double freq1 = 0.0;
  double freq2 = 0.0;  // 0 = none
  bool freq1InKhz = false;
  bool freq2InKhz = false;
};

}  // namespace kestra
