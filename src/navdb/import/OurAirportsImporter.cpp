/*
 * Turns four airport and navaid tables into records and hands them to the database writer. Each
 * table is parsed into rows, and a row that cannot be used is reported, counted or dropped while
 * the rest continue. Navaids go first because their variation is indexed by place and by airport,
 * and airports pick theirs from that index as they are read. Runways and frequencies then attach
 * to stored airports through the id and ident maps, and runway headings use the airport's
 * variation. WriteTo comes last, since the tower bits depend on whether frequencies were read.
 */
#include "navdb/import/OurAirportsImporter.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

#include "core/Geodesy.h"
#include "navdb/import/ImportText.h"
#include "core/Numbers.h"
#include "navdb/FrequencyTypes.h"
#include "navdb/NdbRecord.h"
#include "navdb/VorRecord.h"
#include "core/AnsiText.h"
#include "navdb/writer/NavDbWriter.h"
#include "platform/AtomicFile.h"

namespace kestra {
namespace {

using import::Number;
using import::Trim;
using import::Upper;

// Search radius for borrowing a navaid's variation. AssignVariation looks only two latitude cells
// to each side, which covers 120 nm at 60 nm per degree, so a larger reach needs a larger latSpan
// too.
constexpr double kVariationReachNm = 100.0;
constexpr uint8_t kLightsGeneric = 55;  // "LIGHTS": lit, system not stated

// Number of the one-degree cell that holds a position, used as the key of variationCells_. For
// 40.6, -73.8 the floors are 40 and -74, giving 130 * 360 + 106 = 46906. Both the filing and the
// searching side must use this function, or lookups miss.
int CellOf(double latDeg, double lonDeg) {
  // Latitude 90 and longitude 180 are valid positions but would start a row or column past the
  // last one, so they are counted in cells 89 and 179.
  int lat = std::min(89, static_cast<int>(std::floor(latDeg)));
  int lon = std::min(179, static_cast<int>(std::floor(lonDeg)));
  return (lat + 90) * 360 + lon + 180;
}

// Both ends of each range are accepted. A NaN fails every comparison and so is rejected as well.
bool ValidPosition(double lat, double lon) {
  return lat >= -90 && lat <= 90 && lon >= -180 && lon <= 180;
}

bool StartsWith(std::string_view text, std::string_view prefix) {
  // substr stops at the end of the text, so a text shorter than the prefix simply compares
  // unequal.
  return text.substr(0, prefix.size()) == prefix;
}

// The columns each table needs; a table without them cannot be read.
bool HasColumns(const CsvTable& table, std::initializer_list<const char*> names, std::string& missing) {
  // Stops at the first absent column, so the report names one column even when several are
  // missing; missing is left untouched on success.
  for (const char* n : names) {
    if (table.Column(n) < 0) {
      missing = n;
      return false;
    }
  }
  return true;
}

// Null for a type not listed here; ReadAirports then leaves the kind out of the airport's info
// text.
const char* AirportKindText(std::string_view type) {
  if (type == "large_airport") return "Large airport";
  if (type == "medium_airport") return "Medium airport";
  if (type == "small_airport") return "Small airport";
  if (type == "heliport") return "Heliport";
  if (type == "seaplane_base") return "Seaplane base";
  if (type == "balloonport") return "Balloonport";
  return nullptr;
}

// Text that is no number, or a value beyond 100000 ft either way, becomes kNoAltitude without a
// report, so an elevation of 0 stays distinct from an unknown one. The range check also comes
// before the rounding to an integer.
int32_t Feet(std::string_view text) {
  double v;
  if (!Number(text, v) || std::fabs(v) > 100000) return kNoAltitude;
  return RoundHalfAway(v);
}

}  // namespace

// Tries the database's own short names first and the aliases only after that, so an alias cannot
// override a short name. Matching is on the whole trimmed, upper-cased text: "Tower" becomes
// "TOWER" and gives the type of "TWR", while "TOWER 2" matches no alias.
int FrequencyTypeOf(std::string_view text) {
  std::string t = Upper(Trim(text));
  int direct = FrequencyTypeFromShortName(t.c_str());
  if (direct >= 0) return direct;
  struct Alias {
    const char* text;
    const char* type;
  };
  static const Alias kAliases[] = {
      {"UNICOM", "UNIC"}, {"CLNC DEL", "CLD"}, {"CLNC", "CLD"},   {"CLR", "CLD"},
      {"DEL", "CLD"},     {"GROUND", "GND"},   {"TOWER", "TWR"},  {"APPROACH", "APP"},
      {"DEPARTURE", "DEP"}, {"APP/DEP", "A/D"}, {"DEP/APP", "A/D"}, {"AD", "A/D"},
      {"AG", "A/G"},      {"MULTICOM", "MULT"}, {"CENTER", "CNTR"}, {"CTR", "CNTR"},
      {"EMERG", "EMR"},   {"RADAR", "RDR"},    {"RAMP", "RMP"},   {"GATE", "GTE"},
      {"OPS", "OPS"},     {"INFORMATION", "INFO"}};
  for (const Alias& a : kAliases) {
    if (t == a.text) return FrequencyTypeFromShortName(a.type);
  }
  return kFrequencyTypeUnknown;
}

// Only the start of the text decides, and the first matching prefix wins: "Concrete" gives 3,
// "TURF-G" gives 6, and a mixed "ASPH/CONC" gives 1. Empty text gives 0, whereas text that matches
// no prefix gives 9, the code shared with sand, snow, wood and the like.
uint8_t SurfaceCodeOf(std::string_view text) {
  std::string t = Upper(Trim(text));
  if (t.empty()) return 0;
  struct Prefix {
    const char* prefix;
    uint8_t code;
  };
  // Longer prefixes before shorter ones that would also match.
  static const Prefix kPrefixes[] = {
      {"ASP", 1},   {"BIT", 1},  {"BRI", 2},   {"CON", 3},   {"CEM", 3},   {"PEM", 4},
      {"COM", 4},   {"PER", 5},  {"PAVED", 5}, {"TURF", 6},  {"GRASS", 6}, {"GRS", 6},
      {"GRAVEL", 8}, {"GRV", 8}, {"GVL", 8},   {"GRE", 6},   {"DIRT", 7},  {"EARTH", 7},
      {"CLAY", 7},  {"SOIL", 7}, {"LOAM", 7},  {"WATER", 10}, {"WAT", 10}, {"SAND", 9},
      {"SNOW", 9},  {"ICE", 9},  {"MAT", 9},   {"PSP", 9},   {"COR", 9},   {"ROOF", 9},
      {"WOOD", 9},  {"ALUM", 9}, {"STEEL", 9}, {"OIL", 9},   {"SHALE", 9}};
  for (const Prefix& p : kPrefixes) {
    if (StartsWith(t, p.prefix)) return p.code;
  }
  return 9;
}

// Problems with single lines are reported even when parsing succeeds. False means there was no
// header line, which only ImportFolder treats as fatal, and only for the airports table.
bool OurAirportsImporter::ParseTable(std::string_view text, const std::string& name, CsvTable& table) {
  std::vector<std::pair<size_t, std::string>> problems;
  bool ok = table.Parse(text, problems);
  for (const auto& [line, problem] : problems) report_.Add(name, line, problem);
  if (!ok) report_.AddFile(name, "No header line; file skipped.");
  return ok;
}

bool OurAirportsImporter::ImportFolder(const std::string& folder, std::string& error) {
  // An empty folder leaves the bare file names, which are then relative to the current directory;
  // the empty test must precede back(), which needs at least one character.
  std::string base = folder.empty() || folder.back() == '/' ? folder : folder + "/";
  std::string texts[4];
  const char* names[4] = {"airports.csv", "runways.csv", "airport-frequencies.csv", "navaids.csv"};
  for (int i = 0; i < 4; ++i) {
    if (!ReadWholeFile(base + names[i], texts[i])) {
      if (i == 0) {
        error = base + names[i] + ": File open error.";
        return false;
      }
      report_.AddFile(base + names[i], "File open error; its records are left out.");
      texts[i].clear();
    }
  }
  CsvTable tables[4];
  for (int i = 0; i < 4; ++i) {
    // The index test stands last so that every non-empty text is parsed and its problems reported,
    // while only a failure of airports.csv ends the import.
    if (!texts[i].empty() && !ParseTable(texts[i], base + names[i], tables[i]) && i == 0) {
      error = base + names[i] + ": No header line.";
      return false;
    }
  }
  // The order matters: airports take their variation from the navaids, and runway and frequency
  // rows need the airports they refer to. ImportTexts keeps the same order.
  ReadNavaids(tables[3], base + names[3]);
  ReadAirports(tables[0], base + names[0]);
  ReadRunways(tables[1], base + names[1]);
  ReadFrequencies(tables[2], base + names[2]);
  return true;
}

void OurAirportsImporter::ImportTexts(std::string_view airports, std::string_view runways,
                                      std::string_view frequencies, std::string_view navaids) {
  CsvTable tables[4];
  std::string_view texts[4] = {airports, runways, frequencies, navaids};
  const char* names[4] = {"airports.csv", "runways.csv", "airport-frequencies.csv", "navaids.csv"};
  for (int i = 0; i < 4; ++i) {
    // An empty text leaves its table without rows, which the navaid, runway and frequency readers
    // pass over silently; ReadAirports still checks its columns and reports them.
    if (!texts[i].empty()) ParseTable(texts[i], names[i], tables[i]);
  }
  ReadNavaids(tables[3], names[3]);
  ReadAirports(tables[0], names[0]);
  ReadRunways(tables[1], names[1]);
  ReadFrequencies(tables[2], names[2]);
}

void OurAirportsImporter::ReadNavaids(const CsvTable& t, const std::string& name) {
  if (t.Rows().empty()) return;
  std::string missing;
  if (!HasColumns(t, {"ident", "type", "latitude_deg", "longitude_deg", "frequency_khz"}, missing)) {
    report_.AddFile(name, std::string("Column \"") + missing + "\" missing; file skipped.");
    return;
  }
  int cIdent = t.Column("ident"), cType = t.Column("type"), cName = t.Column("name");
  int cLat = t.Column("latitude_deg"), cLon = t.Column("longitude_deg");
  int cFreq = t.Column("frequency_khz"), cVar = t.Column("magnetic_variation_deg");
  int cUsage = t.Column("usageType"), cAirport = t.Column("associated_airport");
  for (const CsvTable::Row& row : t.Rows()) {
    std::string ident(Trim(CsvTable::Field(row, cIdent)));
    std::string type = Upper(Trim(CsvTable::Field(row, cType)));
    double lat, lon, khz;
    // The limit leaves room for the two-character prefix ("v." or "n.") that is put before the
    // identifier to form the key.
    if (ident.empty() || ident.size() > kMaxKeyLength - 2) {
      report_.Add(name, row.line, "Identifier missing or longer than 11 characters; navaid skipped.");
      continue;
    }
    if (!Number(CsvTable::Field(row, cLat), lat) || !Number(CsvTable::Field(row, cLon), lon) ||
        !ValidPosition(lat, lon)) {
      report_.Add(name, row.line, "Position missing or invalid; navaid " + ident + " skipped.");
      continue;
    }
    // Navaids outside the box are dropped without a report and before the variation index is
    // filled, so they lend no variation to airports inside it either.
    if (!box_.Contains(lat, lon)) continue;
    int kind = type == "VOR" ? 0 : type == "VOR-DME" ? 1 : type == "VORTAC" ? 2 : type == "NDB" ? 3
             : type == "NDB-DME" ? 4 : -1;
    if (kind < 0) {
      // TACAN and DME stations give no VOR or NDB signal to tune.
      ++counts_.otherNavaids;
      continue;
    }
    // Checked only after the kind, so a station that is not imported anyway is counted above and
    // not reported for its frequency.
    if (!Number(CsvTable::Field(row, cFreq), khz) || khz <= 0) {
      report_.Add(name, row.line, "Frequency missing or invalid; navaid " + ident + " skipped.");
      continue;
    }
    std::string usageText = Upper(Trim(CsvTable::Field(row, cUsage)));
    uint8_t usage = usageText == "HI" ? kUsageHigh : usageText == "LO" ? kUsageLow
                  : usageText == "BOTH" ? (kUsageHigh | kUsageLow)
                  : usageText == "TERMINAL" ? kUsageTerminal : 0;
    Navaid n;
    std::string title = Utf8ToAnsi(Trim(CsvTable::Field(row, cName)));
    if (kind <= 2) {
      auto vor = std::make_unique<VorRecord>();
      vor->usage = usage;
      // VOR frequencies are stored in MHz and NDB frequencies in kHz: 113900 in the table becomes
      // 113.9 here, while an NDB's 344 stays 344.
      vor->frequency = static_cast<float>(khz / 1000.0);
      vor->SetKey("v." + ident);
      vor->SetName(title);
      n.record = std::move(vor);
    } else {
      auto ndb = std::make_unique<NdbRecord>();
      ndb->usage = usage;
      ndb->frequency = static_cast<float>(khz);
      ndb->SetKey("n." + ident);
      ndb->SetName(title);
      n.record = std::move(ndb);
    }
    n.record->position = GeoPoint{lat * kRadPerDeg, lon * kRadPerDeg};
    n.kind = kind;
    double var;
    if (Number(CsvTable::Field(row, cVar), var) && std::fabs(var) <= 180) {
      n.variation = static_cast<float>(-var);  // the table gives east positive
      n.hasVariation = true;
    }
    n.associatedAirport = std::string(Trim(CsvTable::Field(row, cAirport)));
    if (n.hasVariation) {
      // The index is the place this navaid takes in the push_back below, so nothing may be added
      // to navaids_ in between. Indices are kept rather than pointers because the vector moves its
      // elements when it grows.
      variationCells_[CellOf(lat, lon)].push_back(navaids_.size());
      // emplace keeps an existing entry, so when several navaids name the same airport the first
      // one in the table supplies its variation.
      if (!n.associatedAirport.empty()) variationByAirport_.emplace(n.associatedAirport, navaids_.size());
    }
    navaids_.push_back(std::move(n));
  }
}

// At least four characters are required so that "US-" fails; the digit test would hold for an
// empty remainder. The casts to unsigned char are needed because the character functions are
// undefined for negative values.
bool IsOurAirportsNumber(std::string_view ident) {
  // Two letters of the country, a dash, digits: "US-11537".
  if (ident.size() < 4 || ident[2] != '-') return false;
  if (!std::isupper(static_cast<unsigned char>(ident[0])) || !std::isupper(static_cast<unsigned char>(ident[1])))
    return false;
  return std::all_of(ident.begin() + 3, ident.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

void OurAirportsImporter::ReadAirports(const CsvTable& t, const std::string& name) {
  std::string missing;
  if (!HasColumns(t, {"id", "ident", "type", "latitude_deg", "longitude_deg"}, missing)) {
    report_.AddFile(name, std::string("Column \"") + missing + "\" missing; file skipped.");
    return;
  }
  int cId = t.Column("id"), cIdent = t.Column("ident"), cType = t.Column("type");
  int cName = t.Column("name"), cLat = t.Column("latitude_deg"), cLon = t.Column("longitude_deg");
  int cElev = t.Column("elevation_ft"), cCity = t.Column("municipality");
  int cGps = t.Column("gps_code"), cLocal = t.Column("local_code");
  for (const CsvTable::Row& row : t.Rows()) {
    std::string id(Trim(CsvTable::Field(row, cId)));
    std::string ident(Trim(CsvTable::Field(row, cIdent)));
    std::string type(Trim(CsvTable::Field(row, cType)));
    double lat, lon;
    if (ident.empty() || ident.size() > kMaxKeyLength - 2) {
      report_.Add(name, row.line, "Identifier missing or longer than 11 characters; airport skipped.");
      continue;
    }
    // byIdent_ holds only airports that were accepted, so an earlier row that was closed, badly
    // placed or outside the box does not make a later one a duplicate.
    if (byIdent_.count(ident)) {
      report_.Add(name, row.line, "Airport " + ident + " listed twice; the later row is skipped.");
      continue;
    }
    if (type == "closed") {
      ++counts_.closedAirports;
      // Both names are noted because runway and frequency rows may refer to the airport by either;
      // FindAirport then drops those rows without reporting each one.
      leftOut_[id] = leftOut_[ident] = true;
      continue;
    }
    if (!Number(CsvTable::Field(row, cLat), lat) || !Number(CsvTable::Field(row, cLon), lon) ||
        !ValidPosition(lat, lon)) {
      report_.Add(name, row.line, "Position missing or invalid; airport " + ident + " skipped.");
      leftOut_[id] = leftOut_[ident] = true;
      continue;
    }
    if (!box_.Contains(lat, lon)) {
      leftOut_[id] = leftOut_[ident] = true;
      continue;
    }
    // OurAirports numbers fields that have no code of their own ("US-11537"); a pilot knows
    // such a field by its GPS or local code, when the table gives one.
    std::string key = ident;
    bool ownNumber = IsOurAirportsNumber(ident);
    if (ownNumber) {
      // The GPS code is tried before the local code. A code is taken only if it fits the key
      // length and is neither a key already given out nor the ident of an airport accepted so far;
      // otherwise the made-up number stays as the key and ownNumber remains true.
      for (int column : {cGps, cLocal}) {
        std::string code(Trim(CsvTable::Field(row, column)));
        if (!code.empty() && code.size() <= kMaxKeyLength - 2 && !usedKeys_.count(code) && !byIdent_.count(code)) {
          key = code;
          ownNumber = false;
          break;
        }
      }
    }
    usedKeys_.insert(key);
    Airport a;
    a.ownNumber = ownNumber;
    a.record.SetKey("a." + key);
    a.record.SetName(Utf8ToAnsi(Trim(CsvTable::Field(row, cName))));
    a.record.position = GeoPoint{lat * kRadPerDeg, lon * kRadPerDeg};
    a.record.elevation = Feet(CsvTable::Field(row, cElev));
    a.record.airportId = key;
    const char* kindText = AirportKindText(type);
    std::string city = Utf8ToAnsi(Trim(CsvTable::Field(row, cCity)));
    a.record.info = kindText ? kindText : "";
    if (!city.empty()) a.record.info += (a.record.info.empty() ? "" : "\r\n") + city;
    a.details.ident = key;
    a.details.airportId = key;
    // The key may now be a GPS or local code, but navaid, runway and frequency rows still use the
    // table's ident. A field "US-11537" stored under the key "X01" is therefore found by
    // "US-11537", both here and in byIdent_.
    a.sourceIdent = ident;
    // Must run after position and sourceIdent are set, as both steer the search.
    AssignVariation(a);
    if (!id.empty()) byRef_[id] = airports_.size();
    byIdent_[ident] = airports_.size();
    airports_.push_back(std::move(a));
  }
}

// Prefers a navaid that names this airport, however far away it is, and otherwise takes the
// nearest one within reach. With neither, magVar is left as it was and ReadRunways gives no
// magnetic headings.
void OurAirportsImporter::AssignVariation(Airport& airport) const {
  auto own = variationByAirport_.find(airport.sourceIdent);
  if (own != variationByAirport_.end()) {
    airport.record.magVar = navaids_[own->second].variation;
    return;
  }
  const Navaid* best = nullptr;
  // Starting at the reach makes one comparison serve both as the limit and as the search for the
  // nearest; a navaid at exactly 100 nm is not taken.
  double bestNm = kVariationReachNm;
  double lat = airport.record.position.lat * kDegPerRad, lon = airport.record.position.lon * kDegPerRad;
  // The cells that can hold a navaid within reach: 100 nm is under 2 degrees of latitude.
  int latSpan = 2;
  double cosLat = std::cos(airport.record.position.lat);
  // Degrees of longitude shrink with the cosine of the latitude, so more cells are needed away
  // from the equator: 2 to each side there, 4 at 60 degrees. Close to the poles the quotient would
  // grow without bound, so the whole circle is searched.
  int lonSpan = cosLat < 0.02 ? 180 : std::min(180, static_cast<int>(std::ceil(2.0 / cosLat)));
  int baseLat = static_cast<int>(std::floor(lat)), baseLon = static_cast<int>(std::floor(lon));
  for (int dLat = -latSpan; dLat <= latSpan; ++dLat) {
    int cellLat = baseLat + dLat;
    if (cellLat < -90 || cellLat > 89) continue;
    for (int dLon = -lonSpan; dLon <= lonSpan; ++dLon) {
      // Wraps across the date line: base -180 with dLon -1 gives -1, then 359, then cell 179.
      int cellLon = static_cast<int>(PositiveModulo(baseLon + dLon + 180, 360)) - 180;
      auto it = variationCells_.find(CellOf(cellLat, cellLon));
      if (it == variationCells_.end()) continue;
      for (size_t i : it->second) {
        double d = DistanceNm(navaids_[i].record->position, airport.record.position);
        if (d < bestNm) bestNm = d, best = &navaids_[i];
      }
      if (lonSpan == 180 && dLon == 179) break;  // every longitude visited once near the poles
    }
  }
  if (best) airport.record.magVar = best->variation;
}

// Looks up the id column first and falls back to the ident when the id is empty or unknown. The
// pointer refers into airports_, so it holds only while no airport is added; the runway and
// frequency readers add none.
OurAirportsImporter::Airport* OurAirportsImporter::FindAirport(const CsvTable& t, const CsvTable::Row& row,
                                                               const std::string& name) {
  std::string ref(Trim(CsvTable::Field(row, t.Column("airport_ref"))));
  std::string ident(Trim(CsvTable::Field(row, t.Column("airport_ident"))));
  auto it = byRef_.find(ref);
  if (it == byRef_.end() || ref.empty()) it = byIdent_.find(ident);
  if (it != byRef_.end() && it != byIdent_.end()) return &airports_[it->second];
  // A row whose airport was deliberately left out is expected and stays silent; only a reference
  // to an airport that was never seen is worth a report.
  if (!leftOut_.count(ref) && !leftOut_.count(ident)) {
    report_.Add(name, row.line, "Airport " + ident + " not in airports.csv; row skipped.");
  }
  return nullptr;
}

void OurAirportsImporter::ReadRunways(const CsvTable& t, const std::string& name) {
  if (t.Rows().empty()) return;
  std::string missing;
  if (!HasColumns(t, {"airport_ref", "airport_ident", "le_ident", "he_ident"}, missing)) {
    report_.AddFile(name, std::string("Column \"") + missing + "\" missing; file skipped.");
    return;
  }
  int cLength = t.Column("length_ft"), cWidth = t.Column("width_ft"), cSurface = t.Column("surface");
  int cLighted = t.Column("lighted"), cClosed = t.Column("closed");
  struct EndColumns {
    int ident, lat, lon, elev, heading;
  };
  EndColumns ends[2];  // 0 low, 1 high
  const char* prefix[2] = {"le_", "he_"};
  for (int e = 0; e < 2; ++e) {
    std::string p = prefix[e];
    ends[e] = {t.Column(p + "ident"), t.Column(p + "latitude_deg"), t.Column(p + "longitude_deg"),
               t.Column(p + "elevation_ft"), t.Column(p + "heading_degT")};
  }
  for (const CsvTable::Row& row : t.Rows()) {
    Airport* airport = FindAirport(t, row, name);
    if (!airport) continue;
    if (Trim(CsvTable::Field(row, cClosed)) == "1") {
      ++counts_.closedRunways;
      continue;
    }
    RunwayRecord r;
    GeoPoint pos[2];
    double trueHeading[2] = {kNoAngle, kNoAngle};
    std::string idents[2];
    int32_t elevs[2];
    for (int e = 0; e < 2; ++e) {
      idents[e] = std::string(Trim(CsvTable::Field(row, ends[e].ident)));
      double lat, lon, hdg;
      // Coordinates that do not parse leave the end unknown without a report. Numbers that are out
      // of range, or exactly 0, 0, are reported, but the runway is still kept.
      if (Number(CsvTable::Field(row, ends[e].lat), lat) && Number(CsvTable::Field(row, ends[e].lon), lon)) {
        if (ValidPosition(lat, lon) && !(lat == 0 && lon == 0)) {
          pos[e] = GeoPoint{lat * kRadPerDeg, lon * kRadPerDeg};
        } else {
          report_.Add(name, row.line, "Runway end " + idents[e] + " position invalid; left unknown.");
        }
      }
      if (Number(CsvTable::Field(row, ends[e].heading), hdg) && hdg >= 0 && hdg <= 360) trueHeading[e] = hdg;
      elevs[e] = Feet(CsvTable::Field(row, ends[e].elev));
    }
    // One identifier is enough; the runway is dropped only when both ends lack theirs.
    if (idents[0].empty() && idents[1].empty()) {
      report_.Add(name, row.line, "Runway without end identifiers; skipped.");
      continue;
    }
    // Headings the table leaves out follow from the end positions or from the other end.
    if (pos[0].IsValid() && pos[1].IsValid()) {
      // Runs before the step below so that a bearing computed from positions is preferred to the
      // reverse of the other end's heading. Headings given in the table are never replaced.
      for (int e = 0; e < 2; ++e) {
        if (trueHeading[e] == kNoAngle) trueHeading[e] = BearingDeg(pos[e], pos[1 - e]);
      }
    }
    for (int e = 0; e < 2; ++e) {
      // A runway with only one known heading of 90 gets 270 for the other end; with 270 known, 450
      // wraps to 90. If neither is known, both stay unknown.
      if (trueHeading[e] == kNoAngle && trueHeading[1 - e] != kNoAngle) {
        trueHeading[e] = PositiveModulo(trueHeading[1 - e] + 180.0, 360.0);
      }
    }
    double magnetic[2] = {kNoAngle, kNoAngle};
    // magVar is a float, so the marker is converted to float as well; compared as a double it
    // might not match.
    if (airport->record.magVar != static_cast<float>(kNoAngle)) {
      for (int e = 0; e < 2; ++e) {
        // The variation is west positive, so it is added: with 13 degrees west, a true heading of
        // 355 becomes 368 and wraps to 8.
        if (trueHeading[e] != kNoAngle) magnetic[e] = PositiveModulo(trueHeading[e] + airport->record.magVar, 360.0);
      }
    }
    r.lowEndIdent = idents[0];
    r.highEndIdent = idents[1];
    r.lowEndPos = pos[0];
    r.highEndPos = pos[1];
    r.lowEndElev = elevs[0];
    r.highEndElev = elevs[1];
    r.lowEndHeading = magnetic[0];
    r.highEndHeading = magnetic[1];
    double v;
    // A missing, zero or implausibly large value leaves the record's own default in place, without
    // a report.
    if (Number(CsvTable::Field(row, cLength), v) && v > 0 && v < 1e6) r.length = RoundHalfAway(v);
    if (Number(CsvTable::Field(row, cWidth), v) && v > 0 && v < 65536) r.width = RoundHalfAway(v);
    r.surface = SurfaceCodeOf(CsvTable::Field(row, cSurface));
    if (Trim(CsvTable::Field(row, cLighted)) == "1") r.lowEndLights[0] = r.highEndLights[0] = kLightsGeneric;
    airport->details.runways.push_back(std::move(r));
  }
}

void OurAirportsImporter::ReadFrequencies(const CsvTable& t, const std::string& name) {
  if (t.Rows().empty()) return;
  std::string missing;
  if (!HasColumns(t, {"airport_ref", "airport_ident", "type", "frequency_mhz"}, missing)) {
    report_.AddFile(name, std::string("Column \"") + missing + "\" missing; file skipped.");
    return;
  }
  // Set once the table has rows and the needed columns, even if no row finds its airport. From
  // then on an airport without a tower frequency counts as having no tower.
  frequenciesRead_ = true;
  int cType = t.Column("type"), cDescription = t.Column("description"), cFreq = t.Column("frequency_mhz");
  for (const CsvTable::Row& row : t.Rows()) {
    Airport* airport = FindAirport(t, row, name);
    if (!airport) continue;
    double mhz;
    if (!Number(CsvTable::Field(row, cFreq), mhz) || mhz <= 0 || mhz >= 100000) {
      report_.Add(name, row.line, "Frequency missing or invalid; row skipped.");
      continue;
    }
    FrequencyRecord f;
    f.type = FrequencyTypeOf(CsvTable::Field(row, cType));
    f.name = Utf8ToAnsi(Trim(CsvTable::Field(row, cDescription)));
    f.freq1 = mhz;
    if (f.type == FrequencyTypeFromShortName("TWR")) {
      // Clears the whole tower field before setting 1, so several tower rows for one airport give
      // the same result as one.
      airport->record.flags = (airport->record.flags & ~kAirportTowerMask) | 1;
    }
    airport->details.frequencies.push_back(std::move(f));
  }
}

// Meaningful only after all tables are read. A tower found in the frequencies keeps its 1;
// otherwise the result is 2, or 0 for undecided when no frequencies were read and the airport has
// a proper code.
uint32_t OurAirportsImporter::TowerBits(const Airport& a) const {
  uint32_t tower = a.record.flags & kAirportTowerMask;
  // A field whose frequencies are known but list no tower has none; so does a field known only
  // by OurAirports' own number, which keeps it off the long ranges of the map.
  if (tower == 0 && (frequenciesRead_ || a.ownNumber)) tower = 2;
  return tower;
}

void OurAirportsImporter::WriteTo(NavDbWriter& writer) const {
  for (const Airport& a : airports_) {
    bool hasDetails = !a.details.runways.empty() || !a.details.frequencies.empty();
    // Works on a copy, so the importer keeps the bits as read and WriteTo can stay const and be
    // repeated.
    AirportRecord record = a.record;
    record.flags = (record.flags & ~kAirportTowerMask) | TowerBits(a);
    // An airport with neither runways nor frequencies is written with a null details pointer, not
    // with an empty details record.
    writer.AddAirport(record, hasDetails ? &a.details : nullptr);
  }
  for (const Navaid& n : navaids_) writer.AddNavaid(*n.record, n.kind);
}

}  // namespace kestra
