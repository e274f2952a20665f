/*
 * Runs the start-up load synchronously on the caller's thread, with a sink that keeps the closing
 * text and a report in a folder made for this process. The same folder list serves the databases
 * and the base maps.
 */
#include "navdb/loading/FolderLoad.h"

#include <unistd.h>

#include <filesystem>

#include "navdb/loading/DatabaseLoader.h"
#include "navdb/loading/MapFileLoader.h"

namespace kestra {

namespace {
class QuietSink : public LoadProgressSink {
 public:
  bool Progress(const std::string&, int, int) override { return true; }
  void Finish(const std::string& text, int) override { summary = text; }
  std::string summary;
};
}  // namespace

std::string LoadFoldersQuietly(NavDatabase& database, const std::string& folders) {
  MapFileLoader maps(database.BaseMap(), folders);
  DatabaseLoader::Options options;
  options.searchPath = folders;
  options.baseMap = &maps;
  // The process id keeps two tools running at once from sharing, and deleting, one report folder.
  const std::filesystem::path reportFolder =
      std::filesystem::temp_directory_path() / ("kestra-load-" + std::to_string(::getpid()));
  std::error_code ignored;
  // The error_code overload does not throw: without the folder the load still runs, and the
  // summary says the report was not written.
  std::filesystem::create_directories(reportFolder, ignored);
  options.reportPath = (reportFolder / "kestra load status.txt").string();
  DatabaseLoader loader(database, options);
  QuietSink sink;
  // Letter 0 makes the merge use the letter of the loaded database.
  loader.LoadAll(0, sink);
  std::filesystem::remove_all(reportFolder, ignored);
  return sink.summary;
}

}  // namespace kestra
