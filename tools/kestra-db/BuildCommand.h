#pragma once
#include <ostream>
#include <string>
#include <vector>

namespace kestra {

// "kestra-db build": compiles text databases (.UDB.TXT, .NDB, .OBS) and airway files into
// one ".ng2" file. `args` are the words after "build". Exit code 0, 1 or 2.
int RunBuildCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
extern const char* const kBuildUsage;

}  // namespace kestra
