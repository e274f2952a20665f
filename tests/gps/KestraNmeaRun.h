#pragma once
#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace kestra::test {

struct ToolRun {
  int exitCode;
  std::string out;
};

// Runs kestra-nmea with `args` (already quoted for the shell); stdout only.
inline ToolRun RunKestraNmea(const std::string& args) {
  std::string command = std::string(KESTRA_NMEA_TOOL) + " " + args + " 2>/dev/null";
  ToolRun run{-1, {}};
  std::FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return run;
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) run.out.append(buffer, n);
  int status = ::pclose(pipe);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

}  // namespace kestra::test
