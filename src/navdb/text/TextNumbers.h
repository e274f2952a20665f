#pragma once
#include <string_view>

namespace kestra {

// Numbers of the text databases, read the way "%lf" and "%d" read them: leading blanks
// skipped, an optional sign, trailing text ignored. False when no finite number is there, so
// "nan", "inf" and out-of-range values never reach a record.
bool TryParseTextDouble(std::string_view text, double& value);
bool TryParseTextInt(std::string_view text, int& value);
// The number after the blanks and sign that begin `text`, and where it ends; npos when none.
size_t TextNumberEnd(std::string_view text, bool integer);

}  // namespace kestra

namespace kestra {
// As "%lf" into a value that starts at 0: 0 when no number is there.
inline double ParseTextDoubleOrZero(std::string_view text) {
  double value = 0.0;
  return TryParseTextDouble(text, value) ? value : 0.0;
}
inline int ParseTextIntOrZero(std::string_view text) {
  int value = 0;
  return TryParseTextInt(text, value) ? value : 0;
}
}  // namespace kestra
