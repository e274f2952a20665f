#pragma once
#include <ostream>
#include <string>
#include <vector>

namespace kestra {

// "kestra-db import": compiles open data (OurAirports tables, OpenAIR airspace, .NDB fixes,
// airway files) into one ".ng2" file. `args` are the words after "import". Exit code 0, 1 or 2.
int RunImportCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
extern const char* const kImportUsage;

}  // namespace kestra
