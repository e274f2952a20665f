/*
 * Runs one plug-in library through a separate runner process and decides when it may be used.
 * Launch checks the files, starts the runner and compares versions. The call methods then share
 * one path: Runner gives the process, CallTimeout the limit, and Outcome sorts the answer and
 * sends a death to AfterDeath. That launches again or switches the library off through Refuse;
 * either way the failed call itself answers nothing and is not repeated. Notices collect until
 * TakeNotices empties them.
 */
#include "plugins/PluginModule.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>

#include "core/StringTable.h"
#include "platform/Folders.h"
#include "plugins/LibraryFile.h"
#include "plugins/PluginProtocol.h"

namespace kestra {

namespace {

constexpr int kWrongVersionUpdatePlugin = 61382;
constexpr int kWrongVersionUpdateProgram = 61383;
constexpr int kInvalidPlugin = 61384;

// The loader names the file it was given, the runner's /proc/self/fd/4: the pilot's name of it
// reads better.
std::string WithPath(std::string text, const std::string& path) {
  const std::string given = "/proc/self/fd/" + std::to_string(pluginprotocol::kLibraryFd);
  for (size_t at; (at = text.find(given)) != std::string::npos;) text.replace(at, given.size(), path);
  return text;
}

// The runner must be as much the program's own as the library.
std::string RunnerProblem(const std::string& runner) {
  struct stat st {};
  if (::stat(runner.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return runner + " is missing";
  if ((st.st_mode & (S_IWOTH | S_IWGRP)) != 0) return runner + " is writable by others";
  return {};
}

}  // namespace

std::string DefaultPluginRunner() { return ProgramFolder() + pluginprotocol::kRunnerName; }

PluginModule::PluginModule(std::string fileName, std::string title, uint32_t requiredVersion, Setup setup)
    : fileName_(std::move(fileName)), title_(std::move(title)), requiredVersion_(requiredVersion),
      setup_(std::move(setup)) {
  if (setup_.folder.empty()) setup_.folder = ProgramFolder();
  if (setup_.runner.empty()) setup_.runner = DefaultPluginRunner();
  // A refusal does not throw: the object stays usable, and its calls answer nullopt while loaded_
  // is false.
  Launch();
}

PluginModule::~PluginModule() {
  closing_ = true;  // a library that dies now is not started again
  // Needs the runner, so it must come before process_ is reset.
  CloseDevice();
  process_.reset();
}

// Also called by AfterDeath, so the library, the runner and the version are checked afresh at each
// start.
bool PluginModule::Launch() {
  LibraryFile file = LibraryFile::Open(setup_.folder, fileName_);
  path_ = file.path;
  if (!file.fd.Valid()) {
    // Only loadError_ is set here, so ReportLine stays empty for a library that is not installed.
    // AfterDeath copies the reason to problem_ when the file vanished between two starts.
    if (file.missing) {
      loadError_ = file.problem;  // not installed: nothing to tell the pilot
      loaded_ = false;
      return false;
    }
    Refuse(file.problem);
    return false;
  }
  if (std::string runner = RunnerProblem(setup_.runner); !runner.empty()) {
    Refuse(path_ + " cannot run: " + runner);
    return false;
  }
  PluginProcess::Hello hello;
  std::string error;
  process_ = PluginProcess::Start(setup_.runner, file.fd.Get(), setup_.startTimeoutMs, hello, error);
  if (!process_) {
    // A runner that reported a loader error did answer, so its hello replaces that of an earlier
    // start; without an answer the earlier one stays.
    if (hello.loaded || !hello.loaderError.empty()) hello_ = hello;
    Refuse(hello.loaderError.empty() ? path_ + " " + error
                                     : path_ + " is not a library Kestra can load: " + WithPath(error, path_));
    return false;
  }
  // CheckVersion reads hello_, so it has to be stored before the check.
  hello_ = hello;
  // Checked here, before the library is used at all: a library of another major version
  // would misread what the program hands it.
  if (std::string version = CheckVersion(); !version.empty()) {
    process_.reset();
    Refuse(version);
    return false;
  }
  loadError_.clear();
  problem_.clear();
  loaded_ = true;
  hasRun_ = true;
  firstCall_ = true;
  return true;
}

// Drops the runner and records one reason for both LoadError and Problem. It neither counts a
// death nor adds a notice; AfterDeath does both itself.
void PluginModule::Refuse(std::string problem) {
  process_.reset();
  loaded_ = false;
  loadError_ = problem;
  problem_ = std::move(problem);
}

// Death is read before process_ goes, as the wording comes from there. With restarts at 3, deaths
// 1 to 3 each try a new start, and the fourth exceeds the limit and switches the library off. A
// successful start does not set deaths_ back, so the limit covers the object's whole life.
void PluginModule::AfterDeath(const char* entry) {
  const std::string how = process_ ? process_->Death() : std::string("ended");
  process_.reset();
  if (closing_) {
    loaded_ = false;
    return;
  }
  ++deaths_;
  char count[48];
  if (deaths_ > setup_.restarts) {
    Refuse(path_ + " " + how + " in " + entry + "; switched off after " + std::to_string(deaths_) + " failures");
    notices_.push_back(title_ + " " + how + " in " + entry + " again and is switched off until Kestra starts again.");
    return;
  }
  std::snprintf(count, sizeof count, "%d of %d", deaths_, setup_.restarts);
  // Tried once per death: a failed Launch leaves loaded_ false, so Runner gives null from then on.
  if (Launch()) {
    notices_.push_back(title_ + " " + how + " in " + entry + " and was started again (" + count + ").");
    return;
  }
  // Refused now (replaced by another file, say, or gone): the reason is the load's.
  if (problem_.empty()) problem_ = loadError_;
  notices_.push_back(title_ + " " + how + " in " + entry + " and could not be started again: " + problem_);
}

PluginProcess* PluginModule::Runner() { return loaded_.load() ? process_.get() : nullptr; }

// Asking uses up the first-call allowance, so ask exactly once per call sent. With the default
// setup a new runner's first call gets max(5000, 1000) = 5000 ms and later ones 1000 ms.
int PluginModule::CallTimeout() {
  const int timeout = firstCall_ ? std::max(setup_.startTimeoutMs, setup_.callTimeoutMs) : setup_.callTimeoutMs;
  firstCall_ = false;
  return timeout;
}

// After kDied the runner has been replaced or dropped, so a PluginProcess pointer taken before the
// call must not be used again. A missing entry point is no failure and leaves the runner up.
template <class Answer>
std::optional<Answer> PluginModule::Outcome(const PluginProcess::Answer& answer, const char* entry, Answer value) {
  switch (answer.outcome) {
    case PluginProcess::Outcome::kDone: return value;
    case PluginProcess::Outcome::kNoEntry: return std::nullopt;
    case PluginProcess::Outcome::kDied: break;
  }
  AfterDeath(entry);
  return std::nullopt;
}

std::optional<int> PluginModule::Call(const char* name) {
  PluginProcess* runner = Runner();
  if (!runner || !name) return std::nullopt;
  const PluginProcess::Answer answer = runner->Call(name, CallTimeout());
  return Outcome(answer, name, answer.value);
}

std::optional<int> PluginModule::CallWithText(const char* name, std::string_view text) {
  PluginProcess* runner = Runner();
  if (!runner || !name) return std::nullopt;
  const PluginProcess::Answer answer = runner->CallWithText(name, text, CallTimeout());
  return Outcome(answer, name, answer.value);
}

std::optional<std::string> PluginModule::CallForText(const char* name) {
  PluginProcess* runner = Runner();
  if (!runner || !name) return std::nullopt;
  const PluginProcess::Answer answer = runner->CallForText(name, CallTimeout());
  return Outcome(answer, name, answer.text);
}

std::optional<int> PluginModule::DrawWith(const char* name, const KestraSurface& surface, const KestraRect& rect) {
  PluginProcess* runner = Runner();
  if (!runner || !name) return std::nullopt;
  const PluginProcess::Answer answer = runner->Draw(name, surface, rect, CallTimeout());
  return Outcome(answer, name, answer.value);
}

int PluginModule::CloseDevice() { return Call("AuxCloseDevice").value_or(0); }

std::string PluginModule::CheckVersion() const {
  if (!hello_ || !hello_->loaded) return {};  // nothing answered, nothing to compare
  if (!hello_->hasVersion) return LoadString(kInvalidPlugin);
  // Only the upper 16 bits count: with 0x00020001 required, 0x00020005 gives 2 against 2 and
  // passes, while 0x00030000 gives 3 and picks kWrongVersionUpdateProgram.
  const uint32_t have = hello_->version >> 16;
  const uint32_t want = requiredVersion_ >> 16;
  if (have < want) return LoadString(kWrongVersionUpdatePlugin);
  if (have > want) return LoadString(kWrongVersionUpdateProgram);
  return {};
}

std::string PluginModule::VersionText() const {
  if (!hello_ || !hello_->loaded) return "n/a";
  if (!hello_->hasVersion) return "proc-err";
  char text[24];
  std::snprintf(text, sizeof text, "%u.%u", hello_->version >> 16, hello_->version & 0xffffu);
  return text;
}

std::string PluginModule::ShortProblem() const {
  std::string text = problem_;
  const std::string name = "lib" + fileName_ + ".so";
  // path_ is empty after an invalid file name, and a search for empty text would match at every
  // position without end.
  if (!path_.empty() && path_ != name)
    for (size_t at = 0; (at = text.find(path_, at)) != std::string::npos; at += name.size())
      text.replace(at, path_.size(), name);
  return text;
}

std::string PluginModule::ReportLine() const {
  if (problem_.empty()) return {};
  std::string text = problem_;
  for (size_t at; (at = text.find('\n')) != std::string::npos;) text.replace(at, 1, ". ");
  // An empty path_ counts as found, so an invalid name does not put a bare colon in front.
  if (text.find(path_) == std::string::npos) text = path_ + ": " + text;
  return title_ + " is not loaded: " + text + "\r\n";
}

std::vector<std::string> PluginModule::TakeNotices() {
  std::vector<std::string> notices;
  notices.swap(notices_);
  return notices;
}

}  // namespace kestra
