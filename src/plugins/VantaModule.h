#pragma once
#include <cstdint>
#include <string>

#include "plugins/PluginApi.h"
#include "plugins/PluginModule.h"

namespace kestra {

// The attitude (gyro) module's library, "Vanta_dll": it takes every "$RPY" sentence of the
// module's port and draws the attitude instrument of the "Vanta" page. Each call returns the
// library's result, or 0 when the library is not loaded, lacks the entry point or died in the
// call. All calls belong on the user-interface thread.
class VantaModule : public PluginModule {
 public:
  static constexpr const char* kLibraryName = "Vanta_dll";
  static constexpr uint32_t kRequiredVersion = 0x00010000;  // 1.0

  // `folder`: where the library is looked for; empty for the program's own folder.
  explicit VantaModule(std::string folder = {});
  explicit VantaModule(Setup setup);

  int Draw(const KestraSurface& surface, const KestraRect& rect);
  int ProcessMessage(const char* sentence);
  int CheckAlive();
  // Tells the library that the pilot reset the module, so the attitude shown now is level.
  int ResetAttitude();
};

}  // namespace kestra
