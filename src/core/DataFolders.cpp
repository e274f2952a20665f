#include "core/DataFolders.h"

#include "core/ProcessState.h"
#include "platform/Folders.h"

namespace kestra {

std::string BuildDataSearchPath() {
  std::string program = ProgramFolder();
  if (auto documents = DocumentsFolder()) return *documents + ";" + program;
  return program;
}

std::string DataFolder(bool first) {
  std::string path = BuildDataSearchPath();
  size_t split = path.find(';');
  if (split == std::string::npos) return path;
  return first ? path.substr(0, split) : path.substr(split + 1);
}

std::string DataSearchPath() { return ProcessState::Get().DataSearchPath(); }

}  // namespace kestra
