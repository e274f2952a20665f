#pragma once
#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace kestra::test {

// What a command-line tool printed and how it ended.
struct ToolRun {
  int exitCode = -1;
  std::string out;
};

// Runs `program` (quoted here) with `args` (already quoted for the shell) and collects its
// standard output, and its error output too when `withErrors` is set (else it is dropped).
inline ToolRun RunProgram(const std::string& program, const std::string& args, bool withErrors) {
  std::string command = "'" + program + "' " + args + (withErrors ? " 2>&1" : " 2>/dev/null");
  ToolRun run;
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
