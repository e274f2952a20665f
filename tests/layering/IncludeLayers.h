#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestra::test {

// One folder of src/ and its place in the layering: a file may include files of its own
// folder and of lower ranks only. Engine folders include no Qt header.
struct Layer {
  std::string folder;  // "nav", "display/pages/hsi"
  int rank = 0;
  bool engine = true;
  bool gdal = false;  // may include GDAL's headers
  bool qtHalf = false;  // the Qt half (a qt/ folder) of a display folder
};

// The layer a path under src/ belongs to (the longest matching folder); none for a folder the
// table does not know.
std::optional<Layer> LayerOf(std::string_view pathUnderSrc);

struct IncludeProblem {
  std::string file;  // under src/
  int line = 0;
  std::string include;
  std::string reason;
};

// The problems of one file's includes; `pathUnderSrc` names the file ("nav/Navigator.cpp").
std::vector<IncludeProblem> CheckIncludes(std::string_view pathUnderSrc, std::string_view text);
// Every .h and .cpp under `srcRoot`.
std::vector<IncludeProblem> CheckSourceTree(const std::filesystem::path& srcRoot);

std::string Describe(const IncludeProblem& problem);

// The sources a CMakeLists.txt names from another folder ("../lists/Panel.cpp",
// "view/Gauge.cpp"): each folder builds its own files.
std::vector<std::string> ForeignSources(std::string_view cmakeText);
// Under `root`, the folders with sources but no CMakeLists.txt of their own, and the foreign
// sources of those that have one; one line per problem.
std::vector<std::string> CheckBuildFolders(const std::filesystem::path& root);

}  // namespace kestra::test
