#pragma once
#include <ostream>
#include <string>
#include <vector>

namespace kestra::tools {

// kestra-track: writes a ".trk" track log as GPX or KML. Returns the exit code: 0 written,
// 1 a file could not be read or written, 2 wrong arguments.
int RunKestraTrack(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace kestra::tools
