#include "core/DataFolders.h"

#include <filesystem>
#include <vector>

#include "core/ProcessState.h"
#include "platform/Folders.h"

namespace kestra {

std::string BuildDataSearchPath() {
  const std::string program = ProgramFolder();
  std::optional<std::string> first = DocumentsFolder();
  const std::optional<std::string> shared = SharedDataFolder();
  // An installed copy's folder is not the user's to write: without a documents folder, its
  // load report, logs and user fixes go to the user's data folder instead.
  if (!first && shared && !IsBuildOutputFolder(program) && MakeFolders(UserDataFolder())) first = UserDataFolder();
  std::string path = program;
  if (first) path = *first + ";" + path;
  if (shared) path += ";" + *shared;
  return path;
}

std::string DataFolder(bool first) {
  std::string path = BuildDataSearchPath();
  size_t split = path.find(';');
  if (split == std::string::npos) return path;
  if (first) return path.substr(0, split);
  size_t end = path.find(';', split + 1);
  return path.substr(split + 1, end == std::string::npos ? std::string::npos : end - split - 1);
}

std::optional<std::string> HelpFilePath() {
  std::vector<std::string> folders{ProgramFolder()};
  if (auto shared = SharedDataFolder()) folders.push_back(*shared);
  for (const std::string& folder : folders) {
    std::string path = folder + kHelpFileName;
    std::error_code error;
    if (std::filesystem::is_regular_file(path, error)) return path;
  }
  return std::nullopt;
}

std::string DataSearchPath() { return ProcessState::Get().DataSearchPath(); }

}  // namespace kestra
