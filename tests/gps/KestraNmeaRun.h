#pragma once
#include <string>

#include "support/ToolRun.h"

namespace kestra::test {

// Runs kestra-nmea with `args` (already quoted for the shell); stdout only.
inline ToolRun RunKestraNmea(const std::string& args) { return RunProgram(KESTRA_NMEA_TOOL, args, false); }

}  // namespace kestra::test
