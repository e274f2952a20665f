#pragma once
#include <string>
#include <vector>

#include "navdb/AreaBox.h"

namespace kestra {
class BinaryDatabaseSet;
}

namespace kestra::tools {

// One line per airspace whose box overlaps the area (each airspace once), in engine text:
// name | kind | class or SUA type | lower to upper | label | information text, with the
// label's and the information text's line breaks written as "\n".
std::vector<std::string> AirspaceLines(BinaryDatabaseSet& set, const AreaBox& area);

}  // namespace kestra::tools
