#pragma once
#include <optional>
#include <string>

namespace kestra {

// "documents/;program/;shared/": the user's documents folder when there is one, the program's
// folder, and the shared data folder of an installed copy when there is one.
std::string BuildDataSearchPath();
// The first (first = true) or second folder of a freshly built search path; the only folder
// when there is one. Reports, logs and the user-fix list are written to DataFolder(true).
std::string DataFolder(bool first);
inline constexpr const char* kHelpFileName = "kestra.htm";
// The help page: beside the program, else in the shared data folder; none when neither has it.
std::optional<std::string> HelpFilePath();

// The search path fixed at start-up (built on demand until then).
std::string DataSearchPath();

}  // namespace kestra
