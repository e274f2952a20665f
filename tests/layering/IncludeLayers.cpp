#include "layering/IncludeLayers.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <fstream>
#include <regex>
#include <sstream>

namespace kestra::test {
namespace {

// Lowest first; folders of one rank are peers and do not include each other. The README's
// layout table describes the same order.
const std::array kLayers = {
    Layer{"platform", 0},
    Layer{"core", 1},
    Layer{"traffic", 2},
    Layer{"gps", 3},
    Layer{"terrain", 2},
    Layer{"terrain/import", 2, true, true},
    Layer{"plugins", 2},
    Layer{"navdb", 3},
    Layer{"vanta", 3},
    Layer{"nav", 4},
    // Other programs' plan and track files: Qt Core's XML over the plan engine, beside what
    // every display page shares.
    Layer{"exchange", 50, false},
    Layer{"app", 100, false},
};

// The display, lowest first: what every page shares ("display/common"), the map engine
// ("display/map"), the parts several pages draw or open (overlays, nav-data boxes, dialogs,
// ...), the pages ("display/pages/<page>"), and the shell that owns them ("display/shell").
// Each folder keeps its plain C++ at its top and its Qt half in "qt/"; the map engine mixes
// both, as it always has.
constexpr int kDisplayCommon = 50;
constexpr int kDisplayMap = 60;
constexpr int kDisplayPart = 70;
constexpr int kDisplayPage = 80;
constexpr int kDisplayShell = 90;
// The parts shared by several pages, each a folder of its own; "dialogs" holds one folder per
// dialog.
constexpr std::array<std::string_view, 6> kDisplayParts = {"alarms", "instruments", "lists", "mapview", "navdata",
                                                          "overlays"};

bool InFolder(std::string_view path, std::string_view folder) {
  return path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 && path[folder.size()] == '/';
}

template <size_t N>
bool OneOf(std::string_view name, const std::array<std::string_view, N>& names) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

std::optional<Layer> DisplayLayerOf(std::string_view path) {
  std::vector<std::string_view> folders;  // below display/, without the file name
  std::string_view rest = path.substr(std::string_view("display/").size());
  for (size_t slash; (slash = rest.find('/')) != std::string_view::npos; rest.remove_prefix(slash + 1))
    folders.push_back(rest.substr(0, slash));
  if (folders.empty()) return std::nullopt;  // a file in display/ itself
  const bool qt = std::find(folders.begin(), folders.end(), "qt") != folders.end();
  auto layer = [&](std::string folder, int rank) {
    return Layer{std::move(folder), rank, !qt, false, qt};
  };
  const std::string top = "display/" + std::string(folders[0]);
  // The map engine holds Qt code beside its plain rules: plain code does not include it.
  if (folders[0] == "map") return Layer{top, kDisplayMap, false, false, true};
  if (folders[0] == "common") return layer(top, kDisplayCommon);
  if (folders[0] == "shell") return layer(top, kDisplayShell);
  if (OneOf(folders[0], kDisplayParts)) return layer(top, kDisplayPart);
  // A page or a dialog is the folder below "pages/" or "dialogs/"; nothing lives beside them.
  if ((folders[0] == "pages" || folders[0] == "dialogs") && folders.size() >= 2 && folders[1] != "qt")
    return layer(top + "/" + std::string(folders[1]), folders[0] == "pages" ? kDisplayPage : kDisplayPart);
  return std::nullopt;
}

// The folder a layer's files may include freely ("terrain/import" uses "terrain").
std::string_view Group(const Layer& layer) {
  std::string_view folder = layer.folder;
  if (InFolder(folder, "display")) return folder;
  return folder.substr(0, folder.find('/'));
}

bool IsQtHeader(std::string_view name) {
  if (name.size() >= 2 && name[0] == 'Q' && name[1] == 't') return true;  // <QtCore/...>, <QtGlobal>
  return name.size() >= 2 && name[0] == 'Q' && std::isupper(static_cast<unsigned char>(name[1])) &&
         name.find('.') == std::string_view::npos && name.find('/') == std::string_view::npos;
}

bool IsGdalHeader(std::string_view name) {
  for (std::string_view prefix : {"gdal", "ogr", "cpl_"})
    if (name.compare(0, prefix.size(), prefix) == 0) return true;
  return false;
}

}  // namespace

std::optional<Layer> LayerOf(std::string_view path) {
  if (InFolder(path, "display")) return DisplayLayerOf(path);
  std::optional<Layer> best;
  for (const Layer& layer : kLayers)
    if (InFolder(path, layer.folder) && (!best || layer.folder.size() > best->folder.size())) best = layer;
  return best;
}

std::vector<IncludeProblem> CheckIncludes(std::string_view path, std::string_view text) {
  std::vector<IncludeProblem> problems;
  const std::optional<Layer> own = LayerOf(path);
  if (!own) {
    problems.push_back({std::string(path), 0, {}, "its folder has no place in the layer table"});
    return problems;
  }
  static const std::regex kInclude(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
  std::istringstream lines{std::string(text)};
  int number = 0;
  for (std::string line; std::getline(lines, line);) {
    ++number;
    std::smatch m;
    if (!std::regex_search(line, m, kInclude)) continue;
    const std::string name = m[2];
    auto problem = [&](std::string reason) {
      problems.push_back({std::string(path), number, name, std::move(reason)});
    };
    if (m[1] == "<") {
      if (own->engine && IsQtHeader(name)) problem("a Qt header in an engine folder");
      if (!own->gdal && IsGdalHeader(name)) problem("a GDAL header outside the importers");
      continue;
    }
    const std::optional<Layer> target = LayerOf(name);
    if (!target) continue;  // beside the file, or outside src/
    if (own->engine && target->qtHalf) {
      problem("plain code includes a Qt half (" + target->folder + ")");
      continue;
    }
    if (Group(*target) == Group(*own)) continue;
    if (target->rank > own->rank) problem("includes a higher layer (" + target->folder + ")");
    else if (target->rank == own->rank) problem("includes a peer layer (" + target->folder + ")");
  }
  return problems;
}

std::vector<IncludeProblem> CheckSourceTree(const std::filesystem::path& srcRoot) {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(srcRoot)) {
    const auto extension = entry.path().extension();
    if (entry.is_regular_file() && (extension == ".h" || extension == ".cpp")) files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  std::vector<IncludeProblem> problems;
  for (const auto& file : files) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    auto found = CheckIncludes(file.lexically_relative(srcRoot).generic_string(), text.str());
    problems.insert(problems.end(), found.begin(), found.end());
  }
  return problems;
}

std::vector<std::string> ForeignSources(std::string_view cmakeText) {
  static const std::regex kSource(R"re([^\s()"]+\.(cpp|h))re");
  std::vector<std::string> foreign;
  const std::string text(cmakeText);
  for (auto it = std::sregex_iterator(text.begin(), text.end(), kSource); it != std::sregex_iterator(); ++it) {
    const std::string name = it->str();
    // Paths made by CMake itself (generated files in the build folder) are not sources.
    if (name.find('/') != std::string::npos && name.find("${") == std::string::npos) foreign.push_back(name);
  }
  return foreign;
}

std::vector<std::string> CheckBuildFolders(const std::filesystem::path& root) {
  std::vector<std::string> problems;
  std::vector<std::filesystem::path> folders{root};
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
    if (entry.is_directory()) folders.push_back(entry.path());
  std::sort(folders.begin(), folders.end());
  for (const auto& folder : folders) {
    bool sources = false;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
      sources = sources || (entry.is_regular_file() && entry.path().extension() == ".cpp");
    const std::filesystem::path lists = folder / "CMakeLists.txt";
    const std::string name = folder.lexically_relative(root.parent_path()).generic_string();
    if (!std::filesystem::exists(lists)) {
      if (sources) problems.push_back(name + ": sources without a CMakeLists.txt of their own");
      continue;
    }
    std::ifstream in(lists, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    for (const std::string& source : ForeignSources(text.str()))
      problems.push_back(name + "/CMakeLists.txt: " + source + " is another folder's");
  }
  return problems;
}

std::string Describe(const IncludeProblem& p) {
  return "src/" + p.file + ":" + std::to_string(p.line) + ": " + (p.include.empty() ? "" : p.include + ": ") + p.reason;
}

}  // namespace kestra::test
