#pragma once
#include <iosfwd>
#include <string>
#include <vector>

namespace kestra::tools {

// Runs kestra-db with its arguments (without the program name), writing results to `out`
// and messages to `err`. Returns the exit code: 0 ok, 1 runtime error, 2 usage error.
int RunKestraDb(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace kestra::tools
