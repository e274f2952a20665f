#include "plugins/VantaModule.h"

namespace kestra {

int VantaModule::Draw(const KestraSurface& surface, const KestraRect& rect) {
  auto draw = reinterpret_cast<KestraDrawFn>(Entry("Draw"));
  return draw ? draw(&surface, &rect) : 0;
}

int VantaModule::ProcessMessage(const char* sentence) {
  auto process = reinterpret_cast<KestraProcessMessageFn>(Entry("ProcessMessage"));
  return process && sentence ? process(sentence) : 0;
}

int VantaModule::CheckAlive() {
  auto alive = reinterpret_cast<KestraCheckAliveFn>(Entry("CheckAlive"));
  return alive ? alive() : 0;
}

int VantaModule::ResetAttitude() {
  auto reset = reinterpret_cast<KestraResetAttitudeFn>(Entry("ResetAttitude"));
  return reset ? reset() : 0;
}

}  // namespace kestra
