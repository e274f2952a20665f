#pragma once
#include <string>
#include <vector>

#include "navdb/loading/BaseMapLoader.h"
#include "navdb/loading/LoadProgressSink.h"
#include "navdb/loading/LoadReport.h"

namespace kestra {

class NavDatabase;

// Texts of the loading by their string-table number.
inline constexpr const char* kText61228Loading = "Loading";
inline constexpr const char* kText61229Aborting = "Aborting";
inline constexpr const char* kLoadReportTitle = "Current Kestra Load Status\r\n\r\n";

// Builds the navigation database at start-up: the binary files, the pilot's text databases
// (.UDB.TXT, then .NDB, then .OBS), the base map, and the merge of text and binary records,
// writing the load status report as it goes.
class DatabaseLoader {
 public:
  struct Options {
    std::string searchPath;           // ";"-separated folders; empty: the data search path
    std::string reportPath;           // empty: the report in the first data folder
    BaseMapLoader* baseMap = nullptr; // null: no base map
    // Lines about the program's own parts that the pilot should see with the data's (a
    // plug-in refused at load), each ending in "\r\n"; written after the base map.
    std::string programReport;
  };

  DatabaseLoader(NavDatabase& database, Options options);

  // The whole load; the sink gets the steps and, at the end, Finish(summary, 1). Returns the
  // summary too.
  std::string LoadAll(char letter, LoadProgressSink& sink);

  // The files of one kind that LoadAll would read, in reading order (full paths).
  std::vector<std::string> FilesOfKind(const char* pattern, bool skipUserFixes) const;
  const std::string& SearchPath() const { return searchPath_; }
  LoadReport& Report() { return report_; }

 private:
  enum class Kind { Udb, Ndb, Obstacles };
  void LoadTextFiles(Kind kind, ProgressSink& sink);
  void Merge(char letter);

  NavDatabase& database_;
  std::string searchPath_;
  LoadReport report_;
  BaseMapLoader* baseMap_;
  std::string programReport_;
};

}  // namespace kestra
