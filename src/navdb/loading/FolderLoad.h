#pragma once
#include <string>

#include "navdb/NavDatabase.h"

namespace kestra {

// Loads the databases and base maps of ";"-separated folders into `database` as Kestra loads
// them at start, for tools and benchmarks that look at a region without being Kestra: nothing
// is printed and the load report goes to a temporary folder of its own, removed afterwards,
// so the pilot's report stays as it is. Returns the load's closing text.
std::string LoadFoldersQuietly(NavDatabase& database, const std::string& folders);

}  // namespace kestra
