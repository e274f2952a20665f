#include "plugins/PluginModule.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <cstdio>

#include "core/StringTable.h"
#include "platform/Folders.h"
#include "platform/RegularFile.h"
#include "plugins/PluginApi.h"

namespace kestra {

namespace {

constexpr int kWrongVersionUpdatePlugin = 61382;
constexpr int kWrongVersionUpdateProgram = 61383;
constexpr int kInvalidPlugin = 61384;

}  // namespace

PluginModule::PluginModule(std::string fileName, std::string folder)
    : fileName_(std::move(fileName)) {
  if (folder.empty()) folder = ProgramFolder();
  // A name with a slash would reach outside the folder.
  if (fileName_.empty() || fileName_.find('/') != std::string::npos) {
    loadError_ = "invalid plug-in name";
    return;
  }
  path_ = WithTrailingSlash(folder) + "lib" + fileName_ + ".so";
  // Code that anyone could have replaced is not run.
  struct stat info {};
  if (::stat(path_.c_str(), &info) == 0 && (info.st_mode & S_IWOTH) != 0) {
    loadError_ = path_ + " is writable by every user";
    return;
  }
  // The loader would wait forever on a FIFO put in the library's place.
  if (::stat(path_.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
    loadError_ = path_ + ": " + NotRegularFileError().message();
    return;
  }
  // A full path: the loader searches nothing. RTLD_LOCAL keeps the library's symbols to itself.
  module_ = ::dlopen(path_.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!module_) {
    const char* why = ::dlerror();
    loadError_ = why ? why : "cannot load " + path_;
  }
}

PluginModule::~PluginModule() {
  CloseDevice();
  if (module_) ::dlclose(module_);
}

void* PluginModule::Entry(const char* name) const {
  if (!module_ || !name) return nullptr;
  return ::dlsym(module_, name);
}

int PluginModule::CloseDevice() {
  auto close = reinterpret_cast<KestraCloseDeviceFn>(Entry("AuxCloseDevice"));
  return close ? close() : 0;
}

std::string PluginModule::CheckVersion() const {
  if (!module_) return {};  // nothing loaded, nothing to complain about: the feature is off
  auto version = reinterpret_cast<KestraGetVersionFn>(Entry("AuxGetVersion"));
  if (!version) return LoadString(kInvalidPlugin);
  uint32_t have = version() >> 16;
  uint32_t want = RequiredVersion() >> 16;
  if (have < want) return LoadString(kWrongVersionUpdatePlugin);
  if (have > want) return LoadString(kWrongVersionUpdateProgram);
  return {};
}

std::string PluginModule::VersionText() const {
  if (!module_) return "n/a";
  auto version = reinterpret_cast<KestraGetVersionFn>(Entry("AuxGetVersion"));
  if (!version) return "proc-err";
  uint32_t v = version();
  char text[24];
  std::snprintf(text, sizeof text, "%u.%u", v >> 16, v & 0xffffu);
  return text;
}

}  // namespace kestra
