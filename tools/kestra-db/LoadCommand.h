#pragma once
#include <ostream>
#include <string>
#include <vector>

namespace kestra {

// "kestra-db load": the program's start-up database load, run from the command line.
// `args` are the words after "load". Exit code 0, 1 (runtime error) or 2 (usage error).
int RunLoadCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
extern const char* const kLoadUsage;

}  // namespace kestra
