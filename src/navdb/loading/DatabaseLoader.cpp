/*
 * Builds the navigation database in a fixed sequence with two outputs: the report file, appended
 * step by step, and a summary string that goes to the sink and back to the caller. LoadAll
 * restarts the report, opens the binary set, reads the text files kind by kind through a
 * DatabaseRecordTarget, runs the base-map step and then merges. The ICAO letter is shared process
 * state, set before the text files are read and, if still 0, taken from the database ahead of the
 * merge.
 */
#include "navdb/loading/DatabaseLoader.h"

#include "core/DataFolders.h"
#include "core/FileFinder.h"
#include "core/PathName.h"
#include "core/StringTable.h"
#include "core/TextCase.h"
#include "navdb/BinaryDatabaseSet.h"
#include "navdb/NavDatabase.h"
#include "navdb/NavTexts.h"
#include "navdb/loading/DatabaseRecordTarget.h"
#include "navdb/loading/IcaoLetter.h"
#include "navdb/obstacles/ObstacleTextReader.h"
#include "navdb/text/NdbTextReader.h"
#include "navdb/text/UdbTextReader.h"

namespace kestra {
namespace {

constexpr const char* kUserFixFile = "UserFix.NDB";

}  // namespace

DatabaseLoader::DatabaseLoader(NavDatabase& database, Options options)
    : database_(database),
      searchPath_(options.searchPath.empty() ? DataSearchPath() : options.searchPath),
      report_(options.reportPath.empty() ? LoadReport::DefaultPath() : options.reportPath),
      baseMap_(options.baseMap),
      programReport_(std::move(options.programReport)) {}

std::vector<std::string> DatabaseLoader::FilesOfKind(const char* pattern,
                                                     bool skipUserFixes) const {
  std::vector<std::string> files;
  FileFinder finder(searchPath_, pattern);
  std::string path;
  while (finder.Next(path, true)) {
    // UserFix.NDB also matches "*.NDB"; it is left out here because LoadingThread reads it into
    // the separate UserFixList.
    if (skipUserFixes && EqualsIgnoringCase(BaseName(path), kUserFixFile)) continue;
    files.push_back(path);
  }
  return files;
}

std::string DatabaseLoader::LoadAll(char letter, LoadProgressSink& sink) {
  SetIcaoLetter(letter);
  report_.Restart(kLoadReportTitle);

  OpenAllResult binary = database_.BinarySet().OpenAll(&sink, searchPath_);
  report_.Append(binary.report);
  std::string summary = binary.summary;
  if (binary.opened == 0 && summary.empty()) {
    summary = std::string(kText61231NoDatabases) + " " + searchPath_ + "\r\n";
  }

  // The first record with a key stays, so .UDB.TXT files must be read before .NDB files for their
  // definitions to win.
  LoadTextFiles(Kind::Udb, sink);
  LoadTextFiles(Kind::Ndb, sink);
  LoadTextFiles(Kind::Obstacles, sink);
  sink.Progress("", 0, 0);
  sink.Progress("DONE", 0, 0);

  // With letter 0 the text files were read without the alternate airport key, which
  // AlternateAirportKey leaves empty; the merge can still apply the database's letter.
  if (letter == 0) {
    letter = database_.GetIcaoLetter();
    SetIcaoLetter(letter);
  }
  NoBaseMap noBaseMap;
  std::string maps = (baseMap_ ? *baseMap_ : static_cast<BaseMapLoader&>(noBaseMap)).Load(report_, sink);
  // The map line is a line of its own under the database lines.
  if (!maps.empty() && !summary.empty() && summary.back() != '\n') summary += "\n";
  summary += maps;
  if (!programReport_.empty()) {
    report_.Append("\r\n" + programReport_);
    if (!summary.empty() && summary.back() != '\n') summary += "\n";
    summary += programReport_;
  }
  // Merging before the Healthy check lets a failed append of a merge line show up in the summary
  // too.
  Merge(letter);
  // The pilot learns on the screen that the file "?" would open is not there.
  if (!report_.Healthy()) {
    if (!summary.empty() && summary.back() != '\n') summary += "\n";
    summary += FormatString(strings::kLoadReportNotWritten, report_.Path());
  }
  sink.Finish(summary, 1);
  return summary;
}

void DatabaseLoader::LoadTextFiles(Kind kind, ProgressSink& sink) {
  const char* pattern = kind == Kind::Udb ? "*.UDB.TXT" : kind == Kind::Ndb ? "*.NDB" : "*.OBS";
  std::vector<std::string> files = FilesOfKind(pattern, kind == Kind::Ndb);
  DatabaseRecordTarget target(database_, report_);
  const int count = static_cast<int>(files.size());
  for (int index = 0; index < count; ++index) {
    const std::string& path = files[static_cast<size_t>(index)];
    if (!sink.Progress(std::string(kText61228Loading) + " " + BaseName(path), index, count)) {
      sink.Progress(kText61229Aborting, index, count);
      return;
    }
    std::unique_ptr<LineFileReader> reader;
    switch (kind) {
      case Kind::Udb: reader = std::make_unique<UdbTextReader>(target); break;
      case Kind::Ndb: reader = std::make_unique<NdbTextReader>(target); break;
      case Kind::Obstacles: reader = std::make_unique<ObstacleTextReader>(target); break;
    }
    std::string error = reader->LoadFile(path, report_);
    // The reader writes nothing for a file it cannot open; the pilot still learns why the
    // file's data is missing.
    if (!error.empty()) report_.Append("  " + error + "\r\n\r\n");
  }
}

// Settles keys held on both sides: the pilot's airports replace the binary ones, while a text
// record still found in the binary set is removed. The airports go first because the loop below
// would otherwise compare them with entries they are meant to replace.
void DatabaseLoader::Merge(char letter) {
  BinaryDatabaseSet& binary = database_.BinarySet();
  std::vector<std::string> userAirports = database_.UserAirportKeys();
  if (!userAirports.empty()) {
    std::vector<std::string> hidden;
    binary.ReplaceAirports(userAirports, letter, hidden);
    for (const std::string& name : hidden) {
      report_.Append("Airport " + name + " in .NG2 file replaced w/ entry in .UDB.TXT file.\r\n");
    }
    database_.ClearUserAirportKeys();
  }
  if (binary.FileCount() == 0) return;

  for (const std::string& key : database_.RecordKeys()) {
    std::string ident = key.size() > 2 ? key.substr(2) : std::string();
    bool inBinary = binary.FindNav(key) != nullptr;
    // With letter 'K', the text site "a.KXYZ" has no exact match, but its ident "KXYZ" has four
    // characters and begins with 'K', so "a.XYZ" is looked up; if the binary set has it, the text
    // record goes.
    if (!inBinary && letter != 0 && ident.size() > 3 && ident.front() == letter) {
      // Only this thread removes records, so the text record stays valid here.
      const NavRecord* record = database_.FindNav(key);
      inBinary = record && record->GetType() == kTypeSite &&
                 binary.FindNav("a." + ident.substr(1)) != nullptr;
    }
    if (!inBinary) continue;
    database_.RemoveNav(key);
    report_.Append("Nav " + ident + " not used. Already exists in a .NG2 file.\r\n");
  }
}

}  // namespace kestra
