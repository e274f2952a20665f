/*
 * Runs the start-up database load without a window. Options that name folders take effect while
 * they are parsed, which has to happen before the search path and report path are built from them.
 * A LoadingThread then fills the database and the user fixes and reports to a sink that prints
 * each step. The summary, the counts and the report path are printed once the thread is done.
 */
#include "LoadCommand.h"

#include <sys/stat.h>

#include <cerrno>

#include "core/DataFolders.h"
#include "navdb/NavDatabase.h"
#include "navdb/loading/LoadingThread.h"
#include "navdb/loading/MapFileLoader.h"
#include "navdb/loading/UserFixList.h"
#include "platform/AtomicFile.h"
#include "platform/Folders.h"

namespace kestra {
namespace {

bool IsFolder(const std::string& path) {
  // stat follows symbolic links, so a link to a folder counts as a folder. A path that does not
  // exist gives false.
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Prints the loading steps as the loading screen would show them.
class PrintingSink : public LoadProgressSink {
 public:
  explicit PrintingSink(std::ostream& out) : out_(out) {}
  bool Progress(const std::string& text, int index, int count) override {
    if (text.empty()) return true;
    out_ << text;
    // index counts from zero, so index 2 with count 5 prints "(3 of 5)". A count of zero or less
    // prints the text without a counter.
    if (count > 0) out_ << " (" << index + 1 << " of " << count << ")";
    out_ << "\n";
    return true;
  }
  // Only stored here; RunLoadCommand prints it after the thread has ended.
  void Finish(const std::string& text, int) override { summary = text; }
  std::string summary;

 private:
  std::ostream& out_;
};

// Report lines end in CR LF; a terminal wants LF.
std::string Lines(const std::string& text) {
  // Non-empty text always comes back with a final LF, so the next line of output starts on its
  // own: "a\r\nb" becomes "a\nb\n". Empty text stays empty and prints no blank line.
  std::string out;
  for (char c : text) {
    if (c != '\r') out += c;
  }
  if (!out.empty() && out.back() != '\n') out += '\n';
  return out;
}

}  // namespace

const char* const kLoadUsage =
    "usage: kestra-db load [--documents DIR] [--program DIR] [--letter L]\n"
    "  Loads the navigation databases of the data folders as Kestra does at start-up:\n"
    "  the .ng2 files, the .UDB.TXT, .NDB and .OBS files, the base-map files (.hi.map,\n"
    "  .map) and UserFix.NDB. Prints the steps and the summary and writes\n"
    "  \"kestra load status.txt\" to the first data folder.\n"
    "  --documents DIR, --program DIR  use these folders instead of the usual ones\n"
    "  --letter L                      the ICAO prefix letter (default: the databases')\n";

int RunLoadCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  // Zero means that no --letter was given, and it is passed to Start like that.
  char letter = 0;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--help" || arg == "-h") {
      out << kLoadUsage;
      return 0;
    }
    bool takesValue = arg == "--documents" || arg == "--program" || arg == "--letter";
    if (!takesValue) {
      err << "kestra-db load: unknown argument '" << arg << "'\n" << kLoadUsage;
      return 2;
    }
    if (i + 1 >= args.size()) {
      err << "kestra-db load: " << arg << " needs a value\n" << kLoadUsage;
      return 2;
    }
    const std::string& value = args[++i];
    if (arg == "--letter") {
      if (value.size() != 1) {
        err << "kestra-db load: --letter takes one character\n" << kLoadUsage;
        return 2;
      }
      letter = value[0];
      continue;
    }
    if (!IsFolder(value)) {
      err << "kestra-db load: folder not found: " << value << "\n";
      return 1;
    }
    if (arg == "--documents") {
      OverrideDocumentsFolder(std::optional<std::string>(WithTrailingSlash(value)));
    } else {
      OverrideProgramFolder(WithTrailingSlash(value));
    }
  }

  NavDatabase database;
  UserFixList userFixes;
  PrintingSink sink(out);
  DatabaseLoader::Options options;
  options.searchPath = BuildDataSearchPath();
  options.reportPath = LoadReport::DefaultPath();
  // The options carry a plain pointer to this object, and it is built on the database's base map.
  // It must therefore be declared after the database and outlive the thread below.
  MapFileLoader maps(database.BaseMap(), options.searchPath);
  options.baseMap = &maps;
  {
    // The inner block destroys the thread before the summary and the counts are read, and before
    // the objects it was given go away.
    LoadingThread thread(database, userFixes, sink, options);
    thread.Start(letter);
    thread.Wait();
  }
  out << Lines(sink.summary);
  out << "Text records: " << database.RecordCount() << ", user fixes: " << userFixes.Count()
      << "\n";
  struct stat info {};
  if (::stat(options.reportPath.c_str(), &info) != 0) {
    // errno is copied at once, because building the message could make calls that change it.
    const std::error_code error(errno, std::generic_category());
    err << "kestra-db load: " << FileErrorText("write the report", options.reportPath, error) << "\n";
    return 1;
  }
  out << "Report: " << options.reportPath << "\n";
  return 0;
}

}  // namespace kestra
