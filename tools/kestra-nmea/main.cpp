// kestra-nmea: reads a GPS receiver (or a recording of one) through Kestra's own serial
// channel, sentence checks, per-tick parsing and link supervision, and prints what Kestra
// would make of it.
#include <sys/stat.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "FixPrinter.h"
#include "ToolOptions.h"
#include "TrafficMode.h"
#include "core/ProcessState.h"
#include "gps/FileReplay.h"
#include "gps/FixState.h"
#include "gps/GpsHost.h"
#include "gps/GpsLinkSupervisor.h"
#include "gps/PortName.h"
#include "gps/RecordingLines.h"
#include "gps/SentenceTypes.h"
#include "gps/SerialChannel.h"
#include "platform/AtomicFile.h"
#include "platform/Clock.h"
#include "platform/Folders.h"

using namespace kestra;
using namespace kestra::nmeatool;

namespace {

constexpr int kTickMs = 500;

volatile std::sig_atomic_t interrupted = 0;
void OnSignal(int) { interrupted = 1; }

void Print(const std::string& text) { std::printf("%s\n", text.c_str()); }

// The trace's folder with its slash, or empty without --trace.
std::string TraceFolder(const ToolOptions& options) {
  return options.traceFolder.empty() ? std::string() : WithTrailingSlash(options.traceFolder);
}

// Writes the trace of a run that asked for one; false (told) when it could not be written.
bool FinishTrace(const ToolOptions& options, FixState& fix) {
  if (options.traceFolder.empty()) return true;
  if (fix.TraceLineCount() == 0) {
    std::fprintf(stderr, "trace: no lines to write\n");
    return true;
  }
  std::error_code error;
  std::string written = fix.WriteTrace(&error);
  if (written.empty()) {
    std::fprintf(stderr, "kestra-nmea: %s\n", FileErrorText("write the trace into", options.traceFolder, error).c_str());
    return false;
  }
  std::fprintf(stderr, "trace: %s\n", written.c_str());
  return true;
}

std::string_view IdentifierOf(std::string_view line) {
  return line.substr(0, std::min(line.find(','), line.size()));
}

// A sentence of a kind of which the queue keeps only the newest: a second one means the
// receiver has begun its next cycle.
bool StartsNextCycle(std::string_view queued, std::string_view line) {
  const SentenceType* type = FindSentenceType(IdentifierOf(line), true);
  const SentenceType* queuedType = FindSentenceType(IdentifierOf(queued), true);
  return type && type == queuedType && type->queue == QueuePolicy::kNewest;
}

int Replay(const ToolOptions& options) {
  RecordingLines lines;
  if (std::error_code error; !lines.Open(options.replayFile, error)) {
    std::fprintf(stderr, "kestra-nmea: %s\n", FileErrorText("read", options.replayFile, error).c_str());
    return 1;
  }
  GpsHost host;
  ManualTickClock clock(1);
  FixState fix(host, clock, TraceFolder(options), true);
  FixPrinter printer(fix, options.csv);
  if (options.csv) Print(FixPrinter::kCsvHeader);
  fix.RequestSky();  // as the satellite page does, so GSV sentences are parsed too

  uint64_t lineNumber = 0;
  bool fedSinceTick = false;
  auto tick = [&] {
    fix.RequestSky();
    fix.ProcessGpsInput();
    Print(printer.Row(lineNumber));
    fedSinceTick = false;
  };
  // The recording's own clock: one second per fix, a tenth of a second per line without times.
  ReplayPace pace;
  std::string lastFixTime;
  std::string line;
  bool cut = false;
  while (lines.Next(line, cut)) {
    ++lineNumber;
    if (line.empty() || cut || line.size() > static_cast<size_t>(SerialChannel::kMaxLine)) continue;
    const std::string_view fixTime = FixTimeOf(line);
    if (!options.tickEveryLine && fedSinceTick) {
      // The receiver has begun its next second, by its time or, for a sentence without one,
      // by a kind that came already: the display would have ticked in between.
      bool next = !fixTime.empty() && !lastFixTime.empty() && fixTime != lastFixTime;
      if (fixTime.empty())
        for (const std::string& queued : fix.QueuedSentences()) next = next || StartsNextCycle(queued, line);
      if (next) {
        --lineNumber;
        tick();
        ++lineNumber;
      }
    }
    if (!fixTime.empty()) lastFixTime = fixTime;
    clock.Advance(static_cast<Tick>(pace.PauseBefore(line)));
    fix.AcceptLine(line);
    fedSinceTick = true;
    if (options.tickEveryLine) tick();
  }
  if (lines.Failed()) {
    std::fprintf(stderr, "kestra-nmea: %s could not be read to its end\n", options.replayFile.c_str());
    return 1;
  }
  if (fedSinceTick || lineNumber == 0) tick();
  return FinishTrace(options, fix) ? 0 : 1;
}

int Live(const ToolOptions& options) {
  GpsHost host;
  SystemTickClock clock;
  SettingsStore& settings = Settings();
  FixState fix(host, clock, TraceFolder(options), true);
  SerialChannel gpsChannel(&settings, clock);
  SerialChannel moduleChannel(&settings, clock);
  GpsLinkSupervisor link(gpsChannel, moduleChannel, fix, host, settings, clock);
  link.SetPortSetting(options.port.empty() ? "" : PortSettingFor(options.port, options.baud));
  FixPrinter printer(fix, options.csv);

  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  if (options.csv) Print(FixPrinter::kCsvHeader);
  std::FILE* statusOut = options.csv ? stderr : stdout;
  std::string lastStatus = "\x01";  // never a real status, so the first one prints
  auto next = std::chrono::steady_clock::now();
  bool firstAttempt = true;
  for (long n = 0; !interrupted && (options.ticks < 0 || n < options.ticks); ++n) {
    fix.RequestSky();  // as the satellite page does, so GSV sentences count too
    link.ProcessGpsInput();
    std::string status = link.ConnectionStatus(true);
    // A port named on the command line that cannot be opened ends the run at its first
    // attempt (after the lookup of a host name).
    if (firstAttempt && !link.LookingUp()) {
      firstAttempt = false;
      if (!options.port.empty() && !gpsChannel.IsOpen()) {
        for (size_t at = status.find('\n'); at != std::string::npos; at = status.find('\n')) status.replace(at, 1, ": ");
        std::fprintf(stderr, "kestra-nmea: %s\n", status.c_str());
        return 1;
      }
    }
    if (status != lastStatus) {
      std::string shown = status.empty() ? "receiver has a fix" : status;
      for (size_t at = shown.find('\n'); at != std::string::npos; at = shown.find('\n')) shown.replace(at, 1, ": ");
      std::fprintf(statusOut, "status: %s\n", shown.c_str());
      lastStatus = status;
    }
    Print(printer.Row(fix.LinesSeen()));
    std::fflush(stdout);
    next += std::chrono::milliseconds(kTickMs);
    std::this_thread::sleep_until(next);
  }
  return FinishTrace(options, fix) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  ToolOptions options;
  std::string error;
  if (!ParseToolOptions(std::vector<std::string>(argv + 1, argv + argc), options, error)) {
    std::fprintf(stderr, "kestra-nmea: %s\n\n%s", error.c_str(), kUsage);
    return 2;
  }
  if (options.help) {
    std::printf("%s", kUsage);
    return 0;
  }
  if (struct stat info {}; !options.traceFolder.empty() &&
                            (::stat(options.traceFolder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))) {
    std::fprintf(stderr, "kestra-nmea: --trace %s: no such folder\n", options.traceFolder.c_str());
    return 1;
  }
  if (options.traffic) return options.replayFile.empty() ? RunTrafficLive(options) : RunTrafficReplay(options);
  return options.replayFile.empty() ? Live(options) : Replay(options);
}
