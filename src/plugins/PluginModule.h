#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "plugins/PluginApi.h"
#include "plugins/PluginProcess.h"

namespace kestra {

// One plug-in library, loaded when constructed and unloaded when destroyed. The library runs
// in a process of its own (kestra-plugin-runner), so that one that crashes, hangs or ends its
// process cannot take Kestra with it: such a runner is started again, a few times, each time
// with a notice for the pilot, and then the library stays off for the run.
//
// At load the library must pass the checks of LibraryFile (taken only from one folder, by
// full path "<folder>/lib<fileName>.so", never from the library search path or the working
// folder), load, and report the major version the program was built for; otherwise it is
// refused and Problem() says why. Entry points are looked up by name at every call.
// All calls belong on one thread (the user-interface thread); IsLoaded on any.
class PluginModule {
 public:
  struct Setup {
    std::string folder;         // where the library must be; empty: the program's own folder
    std::string runner;         // the runner program; empty: kestra-plugin-runner beside the program
    int startTimeoutMs = 5000;  // for the library to load, and for its first call (fonts load then)
    int callTimeoutMs = 1000;   // for any later call to return
    int restarts = 3;           // runners started again after a death, before the library is switched off
  };

  // `title`: the library as the pilot's messages name it ("The attitude plug-in");
  // `requiredVersion`: the version the program was built for, major << 16 | minor.
  PluginModule(std::string fileName, std::string title, uint32_t requiredVersion, Setup setup);
  virtual ~PluginModule();
  PluginModule(const PluginModule&) = delete;
  PluginModule& operator=(const PluginModule&) = delete;

  uint32_t RequiredVersion() const { return requiredVersion_; }

  // The library runs (it may still be restarted at the next call).
  bool IsLoaded() const { return loaded_.load(); }
  // The library ran in this run, though it may be switched off now.
  bool HasRun() const { return hasRun_.load(); }
  // The library's "AuxCloseDevice", or 0 when it is not loaded or has none.
  int CloseDevice();
  // Empty when the library's major version is the required one, else the text to show; empty
  // too when no library answered at all.
  std::string CheckVersion() const;
  // "major.minor" of the library that answered, "proc-err" when it has no version entry, "n/a"
  // when none answered.
  std::string VersionText() const;

  // The library's int entry(void), int entry(const char*) and const char* entry(void), and a
  // drawing into `surface`; nothing when it is not loaded, lacks the entry point or died in
  // the call.
  std::optional<int> Call(const char* name);
  std::optional<int> CallWithText(const char* name, std::string_view text);
  std::optional<std::string> CallForText(const char* name);
  std::optional<int> DrawWith(const char* name, const KestraSurface& surface, const KestraRect& rect);

  const std::string& FileName() const { return fileName_; }
  const std::string& Path() const { return path_; }
  // Why the library is not loaded (the system's words when it is simply missing); empty when
  // it runs.
  const std::string& LoadError() const { return loadError_; }
  // What the pilot is told: why the library was refused or switched off; empty when it runs
  // or is not installed at all.
  const std::string& Problem() const { return problem_; }
  // The same with the library named by its file name only, for a line of the status screen.
  std::string ShortProblem() const;
  // The load report's line about the library ("... is not loaded: ..." with "\r\n"); empty
  // when there is nothing to tell.
  std::string ReportLine() const;
  // The pilot's messages of restarts and switching off since the last call, oldest first.
  std::vector<std::string> TakeNotices();

 protected:
  int deviceOpen = 0;  // free for the derived class

 private:
  // Checks, opens and starts; false (with the reasons set) when the library is refused.
  bool Launch();
  void Refuse(std::string problem);
  // The runner died in the call to `entry`: started again, or the library switched off.
  void AfterDeath(const char* entry);
  // The process for a call, or null when the library is off.
  PluginProcess* Runner();
  // How long the next call may take.
  int CallTimeout();
  template <class Answer>
  std::optional<Answer> Outcome(const PluginProcess::Answer& answer, const char* entry, Answer value);

  const std::string fileName_;
  const std::string title_;
  const uint32_t requiredVersion_;
  Setup setup_;
  std::string path_;
  std::atomic<bool> loaded_{false};
  std::atomic<bool> hasRun_{false};
  std::string loadError_;
  std::string problem_;
  std::vector<std::string> notices_;
  std::unique_ptr<PluginProcess> process_;
  std::optional<PluginProcess::Hello> hello_;  // of the last runner that answered
  int deaths_ = 0;
  bool closing_ = false;
  bool firstCall_ = true;  // of the runner started last
};

// Where kestra-plugin-runner is looked for: beside the running program.
std::string DefaultPluginRunner();

}  // namespace kestra
