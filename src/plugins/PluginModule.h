#pragma once
#include <cstdint>
#include <string>

namespace kestra {

// One plug-in library, loaded when constructed and unloaded when destroyed. Libraries are
// taken only from one folder, by full path "<folder>/lib<fileName>.so": never from the
// library search path or the working folder, so nothing placed there can run in the
// program. Entry points are looked up by name at every use; nothing is cached.
class PluginModule {
 public:
  // `folder`: where the library must be; empty means the program's own folder.
  explicit PluginModule(std::string fileName, std::string folder = {});
  virtual ~PluginModule();
  PluginModule(const PluginModule&) = delete;
  PluginModule& operator=(const PluginModule&) = delete;

  // The version the program was built for: major << 16 | minor.
  virtual uint32_t RequiredVersion() const = 0;

  bool IsLoaded() const { return module_ != nullptr; }
  // The library's "AuxCloseDevice", or 0 when it is not loaded or has none.
  int CloseDevice();
  // Empty when the library's major version is the required one, else the text to show.
  std::string CheckVersion() const;
  // "major.minor", "proc-err" without a version entry, "n/a" when not loaded.
  std::string VersionText() const;
  // The address of a named entry point, or null.
  void* Entry(const char* name) const;

  const std::string& FileName() const { return fileName_; }
  const std::string& Path() const { return path_; }
  // Why loading failed (the loader's own text); empty when loaded.
  const std::string& LoadError() const { return loadError_; }

 protected:
  int deviceOpen = 0;  // free for the derived class

 private:
  std::string fileName_;
  std::string path_;
  std::string loadError_;
  void* module_ = nullptr;
};

}  // namespace kestra
