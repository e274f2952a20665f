#pragma once
#include <string>
#include <vector>

namespace kestra {

// "kestra-map build": writes a base-map file and its elevation companion from open data.
// `args` are the words after "build". Exit code 0, 1 or 2.
int RunMapBuild(const std::vector<std::string>& args);
extern const char* const kMapBuildUsage;

}  // namespace kestra
