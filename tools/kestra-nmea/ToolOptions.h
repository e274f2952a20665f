#pragma once
#include <string>
#include <vector>

namespace kestra::nmeatool {

// The command line of kestra-nmea.
struct ToolOptions {
  std::string port;        // empty: scan COM1 to COM9 as Kestra does
  int baud = 4800;
  std::string replayFile;  // set: read a recording instead of a port
  bool tickEveryLine = false;
  bool csv = false;
  long ticks = -1;         // live: stop after this many ticks; -1 runs until interrupted
  std::string traceFolder;  // set: the receiver trace is written there as kestra%d.txt
  bool traffic = false;     // print the traffic instead of the fix
  bool help = false;
};

extern const char* const kUsage;

// False with `error` set when the arguments make no sense together.
bool ParseToolOptions(const std::vector<std::string>& args, ToolOptions& options, std::string& error);

}  // namespace kestra::nmeatool
