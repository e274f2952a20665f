/*
 * Turns the words after "import" into one Options value, then feeds every input through a single
 * NavDbWriter and ends with one Write to the --out path. Inputs run in a fixed order: the airport
 * tables, airspaces, fixes, then airways. Each has its own reader, and the readers log problems
 * into two reports that are printed just before the write. Usage errors return 2 and failed inputs
 * or a failed write return 1; each of the early returns comes before Write, which is what makes
 * "Nothing written" true.
 */
#include "DataDate.h"
#include "ImportCommand.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <ctime>

#include "AirwayTextReader.h"
#include "navdb/AirportRecord.h"
#include "navdb/NavDatabase.h"
#include "navdb/import/ImportBox.h"
#include "navdb/import/OpenAirReader.h"
#include "navdb/import/OurAirportsImporter.h"
#include "navdb/loading/DatabaseRecordTarget.h"
#include "navdb/loading/IcaoLetter.h"
#include "navdb/text/NdbTextReader.h"
#include "navdb/text/ReportOutput.h"
#include "navdb/writer/NavDbWriter.h"
#include "platform/ReadOnlyFile.h"

namespace kestra {
namespace {

// Collects what the text readers report, so that it can be printed after the lines of the
// ImportReport instead of between them. Dropping each CR turns "a\r\nb" into "a\nb".
class StringReport : public ReportOutput {
 public:
  void Append(std::string_view text) override {
    for (char c : text) {
      if (c != '\r') text_ += c;  // a terminal wants LF
    }
  }
  const std::string& Text() const { return text_; }

 private:
  std::string text_;
};

// Returns the exit code itself, so the option parser can print the problem and leave with one
// statement.
int Usage(std::ostream& err, const std::string& problem) {
  err << "kestra-db import: " << problem << "\n" << kImportUsage;
  return 2;
}

// The whole text must be one finite number: "12x" fails because parsing stops before the end.
// from_chars also accepts "nan" and "inf", and a NaN would slip through the range checks in
// RunImportCommand, since comparing it with a limit is false; isfinite stops both here.
bool Number(const std::string& text, double& value) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return !text.empty() && ec == std::errc() && end == text.data() + text.size() && std::isfinite(value);
}

// Holds only what must wait until all options are read; the letter and date go straight into the
// writer's header. A repeated --out or --ourairports replaces the earlier value, while the three
// lists grow with each use.
struct Options {
  std::string out;
  ImportBox box;
  bool hasDefault = false;
  double defaultLat = 0, defaultLon = 0;
  std::string ourAirports;
  std::vector<std::string> openAir, fixes, airways;
};

}  // namespace

// A const at namespace scope is private to its file unless it was declared extern before. The
// declaration in ImportCommand.h does that, so that include has to stay.
const char* const kImportUsage =
    "usage: kestra-db import --out FILE.ng2 [--letter K] [--date YYYYMMDD] [--default LAT LON]\n"
    "         [--bbox WEST EAST SOUTH NORTH] [--ourairports DIR] [--openair FILE]...\n"
    "         [--fixes FILE.NDB]... [--airways FILE]...\n"
    "  Compiles open data into one binary database:\n"
    "  --ourairports DIR  airports.csv, runways.csv, airport-frequencies.csv, navaids.csv\n"
    "  --openair FILE     OpenAIR airspace text\n"
    "  --fixes FILE.NDB   fixes (and navaids) in the tab-separated .NDB format\n"
    "  --airways FILE     one airway per line: its name, then its fixes in order\n"
    "  --bbox W E S N     keep only what lies in this region (degrees; edges included)\n"
    "  --default LAT LON  start position of the simulator and the preferences (degrees)\n"
    "  --letter L         ICAO prefix letter (default K); --date D data date (default today)\n"
    "  Problems are listed with file and line; rows that cannot be used are skipped.\n";

int RunImportCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  Options o;
  NavDbWriter writer;
  writer.header.date = Today();
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // True when `count` more words follow the option at i. With five words and i = 0, value(4)
    // tests 4 < 5 and holds; with four words it fails, so the reads of args[i + 1] and beyond stay
    // inside the vector.
    auto value = [&](size_t count) { return i + count < args.size(); };
    if (arg == "--help" || arg == "-h") {
      out << kImportUsage;
      return 0;
    }
    if (arg == "--bbox") {
      double v[4];
      if (!value(4)) return Usage(err, "--bbox needs WEST EAST SOUTH NORTH");
      for (int k = 0; k < 4; ++k) {
        if (!Number(args[i + 1 + k], v[k])) return Usage(err, "--bbox needs four numbers");
      }
      i += 4;
      // South <= north together with south >= -90 and north <= 90 bounds both latitudes, so no
      // further tests are needed. West may be greater than east: 170 -170 is accepted and
      // describes a region across the 180 degree meridian.
      if (v[0] < -180 || v[0] > 180 || v[1] < -180 || v[1] > 180 || v[2] < -90 || v[3] > 90 || v[2] > v[3]) {
        return Usage(err, "--bbox: longitudes in -180...180, latitudes in -90...90, SOUTH <= NORTH");
      }
      o.box = ImportBox{true, v[0], v[1], v[2], v[3]};
    } else if (arg == "--default") {
      if (!value(2) || !Number(args[i + 1], o.defaultLat) || !Number(args[i + 2], o.defaultLon)) {
        return Usage(err, "--default needs LAT LON in degrees");
      }
      i += 2;
      if (std::fabs(o.defaultLat) > 90 || std::fabs(o.defaultLon) > 180) {
        return Usage(err, "--default: latitude in -90...90, longitude in -180...180");
      }
      o.hasDefault = true;
    } else if (arg == "--out" || arg == "--letter" || arg == "--date" || arg == "--ourairports" ||
               arg == "--openair" || arg == "--fixes" || arg == "--airways") {
      if (!value(1)) return Usage(err, arg + " needs a value");
      // Steps i onto the value, and the loop's own ++i then moves past it. `arg` still refers to
      // the option word, which the comparisons below rely on.
      const std::string& v = args[++i];
      if (arg == "--out") {
        o.out = v;
      } else if (arg == "--letter") {
        if (v.size() != 1 || v[0] < 'A' || v[0] > 'Z') return Usage(err, "--letter takes one capital letter");
        writer.header.letter = v[0];
      } else if (arg == "--date") {
        if (!ValidDate(v, writer.header.date)) return Usage(err, "--date takes YYYYMMDD");
      } else if (arg == "--ourairports") {
        o.ourAirports = v;
      } else if (arg == "--openair") {
        o.openAir.push_back(v);
      } else if (arg == "--fixes") {
        o.fixes.push_back(v);
      } else {
        o.airways.push_back(v);
      }
    } else {
      return Usage(err, "unknown argument '" + arg + "'");
    }
  }
  if (o.out.empty()) return Usage(err, "--out FILE is needed");
  if (o.ourAirports.empty() && o.openAir.empty() && o.fixes.empty() && o.airways.empty()) {
    return Usage(err, "no input: give --ourairports, --openair, --fixes or --airways");
  }
  // The flag tells "--default 0 0" from no --default at all; without the option the header keeps
  // the position it was constructed with.
  if (o.hasDefault) {
    writer.header.defaultLat = o.defaultLat;
    writer.header.defaultLon = o.defaultLon;
  }
  // An input that cannot be opened at all stops the import before anything is written.
  for (const auto* list : {&o.openAir, &o.fixes, &o.airways}) {
    for (const std::string& path : *list) {
      // Nothing further down checks whether LoadFile worked for the fixes and airways, so this
      // probe is what turns an unopenable path into exit code 1.
      ReadOnlyFile probe;
      if (!probe.Open(path)) {
        err << "kestra-db import: " << path << ": File open error. Nothing written.\n";
        return 1;
      }
    }
  }

  auto started = std::chrono::steady_clock::now();
  ImportReport report;
  size_t airports = 0, navaids = 0, airspaces = 0;
  if (!o.ourAirports.empty()) {
    OurAirportsImporter importer(report, o.box);
    std::string error;
    if (!importer.ImportFolder(o.ourAirports, error)) {
      err << "kestra-db import: " << error << " Nothing written.\n";
      return 1;
    }
    importer.WriteTo(writer);
    airports = importer.Airports().size();
    navaids = importer.Navaids().size();
    const auto& skipped = importer.Skipped();
    if (skipped.closedAirports || skipped.closedRunways || skipped.otherNavaids) {
      out << "Left out: " << skipped.closedAirports << " closed airports, " << skipped.closedRunways
          << " closed runways, " << skipped.otherNavaids << " TACAN/DME-only stations\n";
    }
  }
  OpenAirReader openAir(report);
  for (const std::string& path : o.openAir) {
    std::string error;
    if (!openAir.ReadFile(path, error)) {
      err << "kestra-db import: " << error << " Nothing written.\n";
      return 1;
    }
  }
  // One reader has gathered the airspaces of all the files by now. Boxes that only touch the
  // region are kept, as the comparisons are strict: for a region from 10 to 20 east, an airspace
  // from 18 to 25 stays and one from 21 to 25 goes. When west is greater than east the longitudes
  // are not compared and latitude alone decides.
  for (const AirspaceInput& a : openAir.Airspaces()) {
    // An airspace is kept when its box meets the region.
    if (o.box.set && (a.north < o.box.south || a.south > o.box.north ||
                      (o.box.west <= o.box.east && (a.east < o.box.west || a.west > o.box.east)))) {
      continue;
    }
    writer.AddAirspace(a);
    ++airspaces;
  }

  StringReport textReport;
  if (!o.fixes.empty()) {
    // A temporary database gathers the records of all the fix files before they go to the writer.
    // The letter is set from the header only after the options are parsed, so --letter may stand
    // anywhere on the command line.
    NavDatabase database;
    DatabaseRecordTarget target(database, textReport);
    SetIcaoLetter(writer.header.letter);
    for (const std::string& path : o.fixes) NdbTextReader(target).LoadFile(path, textReport);
    for (const std::string& key : database.RecordKeys()) {
      const NavRecord* record = database.FindNav(key);
      // Positions are stored in radians while the box is in degrees, hence the factor: a latitude
      // of 0.7 is tested as about 40.1.
      if (!record || !o.box.Contains(record->position.lat * kDegPerRad, record->position.lon * kDegPerRad)) continue;
      // The type is tested as a bit mask. The cast below is unchecked, so it depends on every
      // record with a kTypeSite bit being an ElevatedSiteRecord.
      if (record->GetType() & kTypeSite) {
        writer.AddSiteAsAirport(static_cast<const ElevatedSiteRecord&>(*record));
        ++airports;
      } else {
        writer.AddNavaid(*record);
        ++navaids;
      }
    }
  }
  size_t airwayCount = 0;
  for (const std::string& path : o.airways) {
    // Database and reader are made anew for each file. A reader shared by the files would still
    // hold the airways of the earlier ones, and the loop below would add those again.
    NavDatabase unused;
    DatabaseRecordTarget target(unused, textReport);
    AirwayTextReader reader(target);
    reader.LoadFile(path, textReport);
    for (const auto& [name, route] : reader.airways) writer.AddAirway(name, route), ++airwayCount;
  }

  for (const std::string& line : report.Lines()) out << line << "\n";
  out << textReport.Text();
  std::string error;
  if (!writer.Write(o.out, &error)) {
    err << "kestra-db import: " << o.out << ": " << error << "\n";
    return 1;
  }
  // Adding 0.5 before the cast rounds to the nearest millisecond: 0.0126 s gives 13.1 and prints
  // as 13. The steady clock keeps the figure right when the system time is changed during the run.
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  out << "Wrote " << o.out << " (airports " << airports << ", navaids and fixes " << navaids << ", airspaces "
      << airspaces << ", airway sections " << airwayCount << ", problems " << report.Lines().size() << ") in "
      << static_cast<int>(seconds * 1000 + 0.5) << " ms\n";
  return 0;
}

}  // namespace kestra
