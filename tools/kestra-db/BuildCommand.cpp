/*
 * Compiles text databases and airway files into one binary file. The arguments are parsed first,
 * then each input is opened once as a test, and after that the readers pass their records through
 * BuildTarget into a NavDatabase. The finished database is walked key by key to fill the writer,
 * while obstacles and airways reach it from lists kept beside the database. The output is written
 * last, so an input error returns before the writer is asked to write.
 */
#include "DataDate.h"
#include "BuildCommand.h"

#include "AirwayTextReader.h"

#include <ctime>

#include "core/TextCase.h"
#include "navdb/AirportRecord.h"
#include "navdb/NavDatabase.h"
#include "navdb/loading/DatabaseRecordTarget.h"
#include "navdb/loading/IcaoLetter.h"
#include "navdb/obstacles/ObstacleTextReader.h"
#include "navdb/text/NdbTextReader.h"
#include "navdb/text/UdbTextReader.h"
#include "navdb/writer/NavDbWriter.h"
#include "platform/ReadOnlyFile.h"

namespace kestra {
namespace {

// Gathers the report of the whole load in memory, so that it can be printed in one go with its CR
// characters removed.
class StringReport : public ReportOutput {
 public:
  void Append(std::string_view text) override { text_.append(text); }
  const std::string& Text() const { return text_; }

 private:
  std::string text_;
};

// Passes records on to the database and keeps the obstacles for the writer.
class BuildTarget : public RecordTarget {
 public:
  BuildTarget(NavDatabase& database, ReportOutput& report) : target_(database, report) {}
  bool AddNav(std::unique_ptr<NavRecord> record, bool fromNdbFile) override {
    return target_.AddNav(std::move(record), fromNdbFile);
  }
  void AddAirportDetails(std::unique_ptr<AirportDetails> details) override {
    target_.AddAirportDetails(std::move(details));
  }
  void AddNavIndexed(const ObstacleRecord& obstacle) override {
    target_.AddNavIndexed(obstacle);
    // Stores a copy, in reading order, since the key walk in RunBuildCommand does not write
    // obstacles.
    obstacles.push_back(obstacle);
  }
  std::vector<ObstacleRecord> obstacles;

 private:
  DatabaseRecordTarget target_;
};

enum class InputKind { Udb, Ndb, Obstacles, Airways };

// Goes by the end of the name alone, ignoring case: "west.udb.txt" is Udb, but "west.txt" matches
// no suffix and is read as an airway file.
InputKind KindOf(const std::string& path) {
  if (EndsWithIgnoringCase(path, ".UDB.TXT")) return InputKind::Udb;
  if (EndsWithIgnoringCase(path, ".NDB")) return InputKind::Ndb;
  if (EndsWithIgnoringCase(path, ".OBS")) return InputKind::Obstacles;
  return InputKind::Airways;
}

// Report lines end in CR LF; a terminal wants LF.
std::string Lines(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c != '\r') out += c;
  }
  return out;
}

// Returns the exit code for usage errors, so that a caller can print the problem and leave in one
// statement.
int Usage(std::ostream& err, const std::string& problem) {
  err << "kestra-db build: " << problem << "\n" << kBuildUsage;
  return 2;
}

}  // namespace

const char* const kBuildUsage =
    "usage: kestra-db build --out FILE.ng2 [--letter L] [--date YYYYMMDD] [--version V] INPUT...\n"
    "  Compiles .UDB.TXT, .NDB and .OBS files and airway files (any other name: one airway\n"
    "  section per line, the airway's name and then its fixes in order, ';' starts a comment)\n"
    "  into one binary database. Problems are listed per file and line as in the load report;\n"
    "  nothing is written when an input cannot be read.\n"
    "  --letter L   ICAO prefix letter of the database (default K)\n"
    "  --date D     data date (default today), --version V  format version (default 4.7)\n";

int RunBuildCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  std::string outPath;
  NavDbWriter writer;
  // Set before the arguments are parsed, so that --date can replace it.
  writer.header.date = Today();
  std::vector<std::string> inputs;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--help" || arg == "-h") {
      out << kBuildUsage;
      return 0;
    }
    if (arg == "--out" || arg == "--letter" || arg == "--date" || arg == "--version") {
      if (i + 1 >= args.size()) return Usage(err, arg + " needs a value");
      // Moves past the value, so the loop does not take it for an input. A value that starts with
      // '-' is accepted here as well.
      const std::string& value = args[++i];
      if (arg == "--out") {
        outPath = value;
      } else if (arg == "--letter") {
        if (value.size() != 1 || value[0] < 'A' || value[0] > 'Z') {
          return Usage(err, "--letter takes one capital letter");
        }
        writer.header.letter = value[0];
      } else if (arg == "--date") {
        // ValidDate stores the number before it checks month and day, so a refused date does reach
        // the header; the return here keeps it from being used.
        if (!ValidDate(value, writer.header.date)) return Usage(err, "--date takes YYYYMMDD");
      } else {
        if (value.empty() || value.size() > 5) return Usage(err, "--version takes 1 to 5 characters");
        writer.header.version = value;
      }
    } else if (!arg.empty() && arg[0] == '-') {
      return Usage(err, "unknown option '" + arg + "'");
    } else {
      inputs.push_back(arg);
    }
  }
  if (outPath.empty()) return Usage(err, "--out FILE is needed");
  if (inputs.empty()) return Usage(err, "no input files");

  // Tests all the inputs before the first one is parsed, so a wrong last path is reported without
  // loading the others.
  for (const std::string& input : inputs) {
    ReadOnlyFile probe;
    if (!probe.Open(input)) {
      err << "kestra-db build: " << input << ": File open error. Nothing written.\n";
      return 1;
    }
  }

  // The kinds are read in the order of the program's load, so the same record wins.
  NavDatabase database;
  StringReport report;
  BuildTarget target(database, report);
  SetIcaoLetter(writer.header.letter);
  std::vector<std::pair<std::string, std::string>> airways;
  for (InputKind kind : {InputKind::Udb, InputKind::Ndb, InputKind::Obstacles, InputKind::Airways}) {
    // Inputs of one kind keep their order from the command line: B.NDB A.UDB.TXT C.NDB is read as
    // A, B, C.
    for (const std::string& input : inputs) {
      if (KindOf(input) != kind) continue;
      std::string error;
      if (kind == InputKind::Airways) {
        // The reader lives for one file only, so its airways are copied out before it goes.
        AirwayTextReader reader(target);
        error = reader.LoadFile(input, report);
        airways.insert(airways.end(), reader.airways.begin(), reader.airways.end());
      } else if (kind == InputKind::Udb) {
        error = UdbTextReader(target).LoadFile(input, report);
      } else if (kind == InputKind::Ndb) {
        error = NdbTextReader(target).LoadFile(input, report);
      } else {
        error = ObstacleTextReader(target).LoadFile(input, report);
      }
      if (!error.empty()) {
        // The report so far is printed on failure too, as it may hold the lines that explain the
        // error.
        out << Lines(report.Text());
        err << "kestra-db build: " << input << ": " << error << " Nothing written.\n";
        return 1;
      }
    }
  }
  out << Lines(report.Text());

  size_t airports = 0, navaids = 0;
  for (const std::string& key : database.RecordKeys()) {
    const NavRecord* record = database.FindNav(key);
    if (!record) continue;
    // The type must be tested before the casts below, since static_cast checks nothing at run
    // time.
    if (record->GetType() == kTypeAirport) {
      const auto& airport = static_cast<const AirportRecord&>(*record);
      auto details = database.FindAirportDetails(airport.airportId, false);
      // The details stay owned here and are only lent to the writer; the pointer is null when
      // there are none.
      writer.AddAirport(airport, details.get());
      ++airports;
    } else if (record->GetType() == kTypeSite) {
      // A simple airport of a .NDB file: an airport without runways in the binary file.
      writer.AddSiteAsAirport(static_cast<const ElevatedSiteRecord&>(*record));
      ++airports;
    } else {
      writer.AddNavaid(*record);
      ++navaids;
    }
  }
  for (const ObstacleRecord& obstacle : target.obstacles) writer.AddObstacle(obstacle);
  for (const auto& [name, route] : airways) writer.AddAirway(name, route);

  std::string error;
  if (!writer.Write(outPath, &error)) {
    err << "kestra-db build: " << outPath << ": " << error << "\n";
    return 1;
  }
  // Sites count as airports here, because they were added to the file as airports.
  out << "Wrote " << outPath << " (airports " << airports << ", navaids and fixes " << navaids
      << ", obstacles " << target.obstacles.size() << ", airway sections " << airways.size()
      << ")\n";
  return 0;
}

}  // namespace kestra
