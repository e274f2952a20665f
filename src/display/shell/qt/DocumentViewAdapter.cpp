/*
 * Passes on the active leg's key only when it starts with "a.", otherwise an empty string.
 */
#include "display/shell/qt/DocumentViewAdapter.h"

namespace kestra {

std::string DocumentViewAdapter::ActiveAirportKey() const {
  std::string key = doc_.Leg().activeKey;
  return key.rfind("a.", 0) == 0 ? key : std::string();
}

}  // namespace kestra
