/*
 * Forwards each call to the plug-in library's entry point of the same name through the base class,
 * and turns a missing answer into 0, which callers cannot tell from a library result of 0.
 */
#include "plugins/VantaModule.h"

namespace kestra {

namespace {

PluginModule::Setup InFolder(std::string folder) {
  PluginModule::Setup setup;
  setup.folder = std::move(folder);
  return setup;
}

}  // namespace

VantaModule::VantaModule(std::string folder) : VantaModule(InFolder(std::move(folder))) {}

VantaModule::VantaModule(Setup setup)
    : PluginModule(kLibraryName, "The attitude plug-in", kRequiredVersion, std::move(setup)) {}

int VantaModule::Draw(const KestraSurface& surface, const KestraRect& rect) {
  return DrawWith("Draw", surface, rect).value_or(0);
}

int VantaModule::ProcessMessage(const char* sentence) {
  // A null sentence returns 0 without asking the library.
  return sentence ? CallWithText("ProcessMessage", sentence).value_or(0) : 0;
}

int VantaModule::CheckAlive() { return Call("CheckAlive").value_or(0); }

int VantaModule::ResetAttitude() { return Call("ResetAttitude").value_or(0); }

}  // namespace kestra
