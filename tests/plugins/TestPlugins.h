#pragma once
#include <string>

#include "plugins/PluginModule.h"

namespace kestra::test {

// The folders of the stand-in attitude libraries built for the tests, each holding one
// libVanta_dll.so: "good" (1.0), "minor" (1.7), "old" (0.5), "new" (2.0), "noversion", and
// the faulty ones (1.0): "crashinit", "crashdraw", "exitdraw", "hangdraw", "unresolved".
inline std::string TestPluginFolder(const std::string& variant) {
  return std::string(KESTRA_TEST_PLUGINS) + "/" + variant;
}

// The runner of the build, for a library in `folder`.
inline PluginModule::Setup TestPluginSetup(const std::string& folder) {
  PluginModule::Setup setup;
  setup.folder = folder;
  setup.runner = KESTRA_PLUGIN_RUNNER;
  return setup;
}

// A recording function of the stand-in library; -1 when it is not there.
inline int TestPluginCount(PluginModule& module, const char* name) { return module.Call(name).value_or(-1); }

inline std::string TestPluginLastMessage(PluginModule& module) {
  return module.CallForText("TestLastMessage").value_or("");
}

}  // namespace kestra::test
