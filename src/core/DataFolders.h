#pragma once
#include <string>

namespace kestra {

// "documents/;program/" when the user has a documents folder, otherwise "program/".
std::string BuildDataSearchPath();
// The first (first = true) or second folder of a freshly built search path; the only folder
// when there is one. Reports, logs and the user-fix list are written to DataFolder(true).
std::string DataFolder(bool first);
// The search path fixed at start-up (built on demand until then).
std::string DataSearchPath();

}  // namespace kestra
