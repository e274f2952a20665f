#pragma once
#include <ostream>
#include <string>
#include <vector>

namespace kestra::tools {

// kestra-fly: loads the navigation data, builds a plan, flies the simulator or replays a
// receiver recording through the real document for a number of 500 ms ticks, and prints the
// navigation values as CSV. Returns the exit code: 0 ok, 1 runtime error, 2 usage error.
int RunKestraFly(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace kestra::tools
