#pragma once
#include <string>

#include "plugins/PluginModule.h"

namespace kestra::test {

// The folders of the stand-in attitude libraries built for the tests, each holding one
// libVanta_dll.so: "good" (1.0), "minor" (1.7), "old" (0.9), "new" (2.0), "noversion".
inline std::string TestPluginFolder(const std::string& variant) {
  return std::string(KESTRA_TEST_PLUGINS) + "/" + variant;
}

// A recording function of the stand-in library; -1 when it is not there.
inline int TestPluginCount(const PluginModule& module, const char* name) {
  auto fn = reinterpret_cast<int (*)()>(module.Entry(name));
  return fn ? fn() : -1;
}

inline std::string TestPluginLastMessage(const PluginModule& module) {
  auto fn = reinterpret_cast<const char* (*)()>(module.Entry("TestLastMessage"));
  return fn ? fn() : "";
}

}  // namespace kestra::test
