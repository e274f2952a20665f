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
constexpr std::array kLayers = {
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
    // Other programs' plan and track files: Qt Core's XML over the plan engine.
    Layer{"exchange", 5, false},
    Layer{"app", 8, false},
};
// The display: its logic without drawing ("display/model", and a "model" folder of any page
// folder such as "display/instruments/model"), the moving map, and the Qt pages and view
// ("display/view" and the other page folders, which use one another).
constexpr Layer kDisplayModel{"display/model", 5};
constexpr Layer kDisplayMap{"display/map", 6, false};
constexpr Layer kDisplayView{"display/view", 7, false};

bool InFolder(std::string_view path, std::string_view folder) {
  return path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 && path[folder.size()] == '/';
}

std::optional<Layer> DisplayLayerOf(std::string_view path) {
  std::string_view rest = path.substr(std::string_view("display/").size());
  const size_t slash = rest.find('/');
  if (slash == std::string_view::npos) return std::nullopt;  // a file in display/ itself
  const std::string_view sub = rest.substr(0, slash);
  if (sub == "map") return kDisplayMap;
  if (sub == "model" || InFolder(rest.substr(slash + 1), "model")) return kDisplayModel;
  return kDisplayView;
}

// The folder a layer's files may include freely ("terrain/import" uses "terrain").
std::string_view Group(const Layer& layer) {
  if (InFolder(layer.folder, "display")) return layer.folder;
  return layer.folder.substr(0, layer.folder.find('/'));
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
    if (Group(*target) == Group(*own)) continue;
    if (target->rank > own->rank) problem("includes a higher layer (" + std::string(target->folder) + ")");
    else if (target->rank == own->rank) problem("includes a peer layer (" + std::string(target->folder) + ")");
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

std::string Describe(const IncludeProblem& p) {
  return "src/" + p.file + ":" + std::to_string(p.line) + ": " + (p.include.empty() ? "" : p.include + ": ") + p.reason;
}

}  // namespace kestra::test
