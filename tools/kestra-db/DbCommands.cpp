/*
 * Turns one command line into one query on the navigation databases and prints the answer as text.
 * The load and build commands branch off first with their own arguments. For the rest,
 * ParseOptions separates options from words, and the words are checked before a database is
 * opened, so a usage error costs no file access. The info command opens just the file it names,
 * while the other queries share one NavDatabase filled from --file or the data folders. Answers go
 * to out and failures to err, and the return value is the exit code.
 */
#include "DbCommands.h"

#include "AirspaceList.h"
#include "BuildCommand.h"
#include "LoadCommand.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <ostream>

#include "core/DataFolders.h"
#include "navdb/AirportRecord.h"
#include "navdb/BinaryDatabaseFile.h"
#include "navdb/BinaryDatabaseSet.h"
#include "navdb/CurrencyStatus.h"
#include "navdb/FixRecord.h"
#include "navdb/FrequencyTypes.h"
#include "navdb/NavDatabase.h"
#include "navdb/NdbRecord.h"
#include "navdb/RunwayTexts.h"
#include "navdb/VorRecord.h"

namespace kestra::tools {
namespace {

constexpr int kOk = 0;
constexpr int kRuntimeError = 1;
constexpr int kUsageError = 2;

const char kUsage[] =
    "Usage: kestra-db [--file PATH]... COMMAND ARGUMENTS\n"
    "Queries Kestra's binary navigation databases (.ng2).\n"
    "\n"
    "Commands:\n"
    "  info FILE.ng2                      version, letter, date, currency, default position,\n"
    "                                     tables and areas of one file\n"
    "  find IDENT [--near LAT LON]        a record by key (a.KJFK, v.CRI, n.BO, f.MERIT) or\n"
    "                                     bare identifier, the nearest to LAT LON when given\n"
    "  area WEST EAST SOUTH NORTH [--kind N]\n"
    "                                     records in a box (degrees); kind 0 all, 1 airports,\n"
    "                                     2 navaids, 3 fixes\n"
    "  details AIRPORT_ID                 runways and frequencies of an airport\n"
    "  airway NAME                        route texts of an airway\n"
    "  name PREFIX                        records whose name begins with PREFIX\n"
    "  airspace WEST EAST SOUTH NORTH     airspace whose box overlaps the area (degrees):\n"
    "                                     name, kind, class or type, limits, label, info\n"
    "  load [--documents DIR] [--program DIR] [--letter L]\n"
    "                                     the start-up load of the data folders and its report\n"
    "  build --out FILE.ng2 [--letter L] [--date YYYYMMDD] [--version V] INPUT...\n"
    "                                     compile text databases and airway files\n"
    "\n"
    "Without --file the .ng2 files of the data folders are used (documents folder first,\n"
    "then the program's folder). Exit codes: 0 ok, 1 error or nothing found, 2 usage error.\n";

// Engine text is Windows-1252; terminals want UTF-8 (Latin-1 is close enough for names).
std::string Utf8(const std::string& text) {
  std::string out;
  // The loop variable must be unsigned: as a signed char, a byte from 0x80 up would be negative
  // and pass the ASCII test. Byte 0xE9 becomes 0xC3 0xA9, its top two bits going into the first
  // byte and its low six into the second.
  for (unsigned char c : text) {
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

// Accepts the text only if strtod uses all of it, so "12x" fails because the end pointer stops at
// 'x'. The isfinite test refuses "inf" and "nan", which strtod would accept. The value is written
// even when the result is false, so callers must test the result first.
bool ParseNumber(const std::string& text, double& value) {
  if (text.empty()) return false;
  char* end = nullptr;
  value = std::strtod(text.c_str(), &end);
  return end && *end == '\0' && std::isfinite(value);
}

// The fixed buffer is enough for degrees, headings and versions; snprintf would cut a longer text
// rather than overrun it.
std::string Fixed(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

const char* KindName(int type) {
  switch (type) {
    case kTypeVor: return "VOR";
    case kTypeNdb: return "NDB";
    case kTypeFix: return "fix";
    case kTypeSite: return "site";
    case kTypeAirport: return "airport";
    default: return "record";
  }
}

// Positions are held in radians and printed in degrees. The text is joined in engine encoding and
// converted once at the end, so callers must not pass the result through Utf8 again.
std::string RecordLine(const NavRecord& record) {
  std::string line = std::string(record.GetKey()) + " " + KindName(record.GetType()) + " " +
                     Fixed(record.position.lat * kDegPerRad, 6) + " " +
                     Fixed(record.position.lon * kDegPerRad, 6);
  if (record.GetType() == kTypeVor || record.GetType() == kTypeNdb) {
    std::string freq = record.GetFreqText();
    line += " " + (freq.empty() ? std::string("-") : freq);
  }
  // Tests the bit and not equality, so a type that combines kTypeSite with other bits gets an
  // elevation as well.
  if (record.GetType() & kTypeSite) {
    const auto& site = static_cast<const ElevatedSiteRecord&>(record);
    // kNoAltitude marks an unknown elevation; printing "-" keeps the column in place and the
    // marker number out of the output.
    line += site.elevation == kNoAltitude ? std::string(" -")
                                          : " " + std::to_string(site.elevation) + "ft";
  }
  return Utf8(line + " " + record.GetName());
}

const char* StatusText(uint8_t status) {
  switch (status) {
    case kStatusCurrent: return "current";
    case kStatusExpired: return "expired";
    case kStatusNotYetEffective: return "not yet effective";
    default: return "not current (no data date)";
  }
}

// Prints each record as it is visited and keeps none of them, so the stream must outlive the
// printer.
class Printer : public AreaVisitor {
 public:
  explicit Printer(std::ostream& out) : out_(out) {}
  int Visit(const NavRecord& record, void*) override {
    out_ << RecordLine(record) << "\n";
    ++count;
    return 0;
  }
  int count = 0;

 private:
  std::ostream& out_;
};

// After parsing, words[0] is the command and the rest are its arguments, wherever the options
// stood among them.
struct Options {
  std::vector<std::string> files;
  std::vector<std::string> words;
  bool hasNear = false;
  double nearLat = 0, nearLon = 0;
  int kind = 0;
  bool help = false;
};

// Splits options from the command words; false with a message for a malformed option.
bool ParseOptions(const std::vector<std::string>& args, Options& o, std::string& error) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "-h" || a == "--help") {
      o.help = true;
    } else if (a == "--file") {
      // The comma operator sets the message first and then yields false as the result.
      if (i + 1 >= args.size()) return error = "--file needs a path", false;
      o.files.push_back(args[++i]);
    } else if (a == "--near") {
      // The count is tested before args is indexed. Both numbers are consumed here, so a negative
      // longitude such as -73.8 does not end up among the command words.
      if (i + 2 >= args.size() || !ParseNumber(args[i + 1], o.nearLat) ||
          !ParseNumber(args[i + 2], o.nearLon) || std::fabs(o.nearLat) > 90 ||
          std::fabs(o.nearLon) > 180) {
        return error = "--near needs a latitude and a longitude in degrees", false;
      }
      o.hasNear = true;
      i += 2;
    } else if (a == "--kind") {
      // Read as a double so that ParseNumber can be shared; the floor test then refuses fractions
      // such as 2.5 before the cast could cut them to 2.
      double kind = 0;
      if (i + 1 >= args.size() || !ParseNumber(args[i + 1], kind) || kind < 0 || kind > 5 ||
          kind != std::floor(kind)) {
        return error = "--kind needs a number from 0 to 5", false;
      }
      o.kind = static_cast<int>(kind);
      // Only a double dash marks an unknown option. A word such as -74.5 must pass as an argument,
      // or area and airspace could not take western or southern edges.
      ++i;
    } else if (a.size() > 1 && a[0] == '-' && a[1] == '-') {
      return error = "unknown option " + a, false;
    } else {
      o.words.push_back(a);
    }
  }
  return true;
}

int Info(const std::string& path, std::ostream& out, std::ostream& err) {
  BinaryDatabaseFile file;
  std::string error = file.Open(path);
  if (!error.empty()) {
    err << "kestra-db: " << path << ": " << error << "\n";
    return kRuntimeError;
  }
  uint32_t date = file.Date();
  char dateText[32];
  // The date is one decimal number, YYYYMMDD, so the divisions and remainders peel off year, month
  // and day. A date of 0 is shown as "none" below.
  std::snprintf(dateText, sizeof dateText, "%04u.%02u.%02u", date / 10000, (date / 100) % 100,
                date % 100);
  out << "File: " << path << "\n"
      << "Version: " << Fixed(file.Version(), 1) << "\n"
      << "Letter: " << (file.Letter() ? std::string(1, file.Letter()) : std::string("none"))
      << "\n"
      << "Date: " << (date ? dateText : "none") << "\n"
      << "Currency: " << StatusText(file.Status()) << "\n"
      << "Default position: " << Fixed(file.DefaultLat(), 6) << " " << Fixed(file.DefaultLon(), 6)
      << "\n"
      << "Obstacle section: "
      << (file.HasObstacles() ? "buckets " + std::to_string(file.ObstacleFirst()) + " to " +
                                    std::to_string(file.ObstacleLast())
                              : std::string("none"))
      << "\n"
      << "Tables:\n";
  for (const TableLayout& t : file.Tables()) {
    out << "  " << t.name << ": " << t.fields.size() << " fields, " << t.rowSize
        << " bytes a row\n";
  }
  out << "Areas:\n";
  // Tile areas ("N_180050") are counted per letter; there are thousands of them.
  std::map<char, std::pair<size_t, uint64_t>> tiles;
  for (const auto& [name, area] : file.Areas()) {
    // Area lengths are in bytes and area.table is an index into Tables, so 1200 bytes in a table
    // with 40-byte rows are 30 rows.
    uint64_t rows = area.length / file.Tables()[area.table].rowSize;
    // The length is tested first, so name[1] and the six digits from position 2 are known to
    // exist. A name that fails the test is printed on a line of its own.
    if (name.size() == 8 && name[1] == '_' && name.find_first_not_of("0123456789", 2) == std::string::npos) {
      tiles[name[0]].first++;
      tiles[name[0]].second += rows;
      continue;
    }
    out << "  " << name << " (" << file.Tables()[area.table].name << "): " << rows << " rows\n";
  }
  for (const auto& [letter, count] : tiles) {
    out << "  " << letter << "_ tiles: " << count.first << " areas, " << count.second
        << " rows\n";
  }
  return kOk;
}

}  // namespace

int RunKestraDb(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  // These two must leave before ParseOptions, which would refuse their options, such as --out, as
  // unknown. They are recognised only as the first argument.
  if (!args.empty() && (args[0] == "load" || args[0] == "build")) {
    std::vector<std::string> rest(args.begin() + 1, args.end());
    return args[0] == "load" ? RunLoadCommand(rest, out, err) : RunBuildCommand(rest, out, err);
  }
  Options o;
  std::string error;
  if (!ParseOptions(args, o, error)) {
    err << "kestra-db: " << error << "\n\n" << kUsage;
    return kUsageError;
  }
  if (o.help) {
    out << kUsage;
    return kOk;
  }
  if (o.words.empty()) {
    err << kUsage;
    return kUsageError;
  }
  const std::string command = o.words[0];
  // Serves both as the list of known commands and as the number of arguments each one takes; a new
  // query command needs an entry here as well as a branch below.
  static const std::map<std::string, size_t> kArgCount = {
      {"info", 1}, {"find", 1}, {"area", 4}, {"details", 1}, {"airway", 1}, {"name", 1},
      {"airspace", 4}};
  auto expected = kArgCount.find(command);
  if (expected == kArgCount.end()) {
    err << "kestra-db: unknown command " << command << "\n\n" << kUsage;
    return kUsageError;
  }
  // The words include the command itself, so area with its 4 arguments needs 5. Each count is at
  // least 1, which is what makes words[1] valid further down.
  if (o.words.size() != expected->second + 1) {
    err << "kestra-db: " << command << " takes " << expected->second << " argument"
        << (expected->second == 1 ? "" : "s") << "\n\n" << kUsage;
    return kUsageError;
  }
  // Kind 0 is also the default, so --kind 0 cannot be told from a missing option and passes with
  // the other commands.
  if ((o.hasNear && command != "find") || (o.kind != 0 && command != "area")) {
    err << "kestra-db: --near belongs to find and --kind to area\n\n" << kUsage;
    return kUsageError;
  }
  if (command == "info") return Info(o.words[1], out, err);

  AreaBox box;
  if (command == "area" || command == "airspace") {
    // The parsing must come before the range tests, since an edge holds no usable value until
    // ParseNumber succeeds.
    if (!ParseNumber(o.words[1], box.west) || !ParseNumber(o.words[2], box.east) ||
        !ParseNumber(o.words[3], box.south) || !ParseNumber(o.words[4], box.north) ||
        std::fabs(box.west) > 180 || std::fabs(box.east) > 180 || std::fabs(box.south) > 90 ||
        std::fabs(box.north) > 90) {
      err << "kestra-db: " << command << " needs WEST EAST SOUTH NORTH in degrees\n\n" << kUsage;
      return kUsageError;
    }
  }

  NavDatabase db;
  // Files named with --file replace the data folders, and the first one that fails ends the run,
  // because the user asked for exactly these.
  if (!o.files.empty()) {
    for (const std::string& path : o.files) {
      std::string failure = db.BinarySet().AddFile(path);
      if (!failure.empty()) {
        err << "kestra-db: " << path << ": " << failure << "\n";
        return kRuntimeError;
      }
    }
  } else {
    OpenAllResult opened = db.BinarySet().OpenAll();
    // One opened file is enough to go on; the summary is shown only when there is none.
    if (opened.opened == 0) {
      err << "kestra-db: " << opened.summary;
      if (!opened.summary.empty() && opened.summary.back() != '\n') err << "\n";
      return kRuntimeError;
    }
  }

  const std::string& what = o.words[1];
  if (command == "find") {
    GeoPoint near;
    // Degrees from the command line become radians, the unit of record positions. Without --near
    // the point stays as its default constructor made it.
    if (o.hasNear) near = GeoPoint(o.nearLat * kRadPerDeg, o.nearLon * kRadPerDeg);
    const NavRecord* record = db.FindNav(what, near);
    if (!record) {
      err << "kestra-db: " << what << ": Not found!\n";
      return kRuntimeError;
    }
    out << RecordLine(*record) << "\n";
    return kOk;
  }
  if (command == "area") {
    Printer printer(out);
    db.SearchArea(box, printer, nullptr, false, o.kind);
    return kOk;
  }
  if (command == "airspace") {
    std::vector<std::string> lines = AirspaceLines(db.BinarySet(), box);
    if (lines.empty()) {
      err << "kestra-db: no airspace in the area\n";
      return kRuntimeError;
    }
    for (const std::string& line : lines) out << Utf8(line) << "\n";
    return kOk;
  }
  if (command == "details") {
    auto details = db.FindAirportDetails(what, false);
    if (!details) {
      err << "kestra-db: " << what << ": Not found!\n";
      return kRuntimeError;
    }
    out << "Airport " << Utf8(details->airportId) << "\n";
    for (const RunwayRecord& r : details->runways) {
      out << "RWY " << Utf8(r.highEndIdent) << "/" << Utf8(r.lowEndIdent) << " " << r.length
          << "x" << r.width << "ft " << SurfaceText(r.surface);
      // Prints the high end first and then the low end, the same order as in the "RWY" pair.
      for (bool high : {true, false}) {
        out << " | " << Utf8(r.EndIdent(high)) << " ";
        // An end without a valid position gets "-", while an unknown heading or elevation is
        // simply left out.
        if (r.EndPos(high).IsValid()) {
          out << Fixed(r.EndPos(high).lat * kDegPerRad, 6) << " "
              << Fixed(r.EndPos(high).lon * kDegPerRad, 6);
        } else {
          out << "-";
        }
        if (r.EndHeading(high) != kNoAngle) out << " hdg " << Fixed(r.EndHeading(high), 1);
        if (r.EndElev(high) != kNoAltitude) out << " " << r.EndElev(high) << "ft";
      }
      out << "\n";
    }
    for (const FrequencyRecord& f : details->frequencies) {
      out << FrequencyShortName(f.type) << " " << f.FormatFreq(1, true)
          << (f.freq1InKhz ? " kHz" : " MHz");
      // A second frequency of 0.0 means there is none. Each of the two has its own unit flag, so
      // one line can show both kHz and MHz.
      if (f.freq2 != 0.0) out << ", " << f.FormatFreq(2, true) << (f.freq2InKhz ? " kHz" : " MHz");
      out << " " << Utf8(f.DisplayName()) << "\n";
    }
    return kOk;
  }
  if (command == "airway") {
    // The search returns its routes through this list, so an empty list is the sign that nothing
    // was found.
    std::vector<std::string> routes;
    db.BinarySet().FindAirwayRoutes(what, routes);
    if (routes.empty()) {
      err << "kestra-db: " << what << ": Not found! (only current databases hold airways)\n";
      return kRuntimeError;
    }
    for (const std::string& route : routes) out << Utf8(route) << "\n";
    return kOk;
  }
  // name
  std::vector<std::unique_ptr<NavRecord>> found;
  db.BinarySet().FindByName(what, 1000, found);
  if (found.empty()) {
    err << "kestra-db: " << what << ": Not found!\n";
    return kRuntimeError;
  }
  for (const auto& record : found) out << RecordLine(*record) << "\n";
  return kOk;
}

}  // namespace kestra::tools
