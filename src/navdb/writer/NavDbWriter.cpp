/*
 * Gathers navigation records and turns them into the bytes of one database file. The Add methods
 * only store copies, in any order; sorting and layout happen in Build, which declares the tables
 * and then fills areas of rows through ng2::NgFileBuilder. Airports, navaids and fixes are written
 * to a main area, to key areas that point back at its rows by number, and once more to an area for
 * the map tile they lie in. Those row numbers hold only while the main area is filled in the same
 * order as the sorted list. Build changes no member, so it can be repeated, and Write puts its
 * result on disk.
 */
#include "navdb/writer/NavDbWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>

#include "navdb/FixRecord.h"
#include "navdb/LongitudeBuckets.h"
#include "navdb/NdbRecord.h"
#include "navdb/NgFormat.h"
#include "navdb/VorRecord.h"
#include "platform/AtomicFile.h"

namespace kestra {
namespace {

using ng2::Cells;
using ng2::FieldSpec;

// Lies outside the range of latitudes and longitudes, so it cannot be taken for a real coordinate.
constexpr double kAbsent = 190.0;

double Deg(double rad) { return rad * kDegPerRad; }

std::string TileOf(char letter, const GeoPoint& p) {
  // The limits, in radians, come before the casts because converting a NaN, an infinity or a huge
  // double to long is undefined.
  if (!std::isfinite(p.lat) || !std::isfinite(p.lon) || std::fabs(p.lat) > 1e3 ||
      std::fabs(p.lon) > 1e3) {
    return ng2::TileName(letter, 0, 0);  // a record without a usable position
  }
  // Floor is needed instead of a plain cast: -0.5 degrees belongs to the degree cell -1, and
  // truncation would put it in 0.
  return ng2::TileName(letter, ng2::TileLonIndex(static_cast<long>(std::floor(Deg(p.lon)))),
                       ng2::TileLatIndex(static_cast<long>(std::floor(Deg(p.lat)))));
}

std::vector<FieldSpec> AirportFields() {
  return {{"ID", 3},      {"LAT", 4},  {"LON", 4},  {"ARPT_ID", 3}, {"MAG_VAR", 6},
          {"ELEV", 1},    {"NAME", 3}, {"INFO", 3}, {"FLAGS", 1}};
}
std::vector<FieldSpec> NavaidFields() {
  return {{"ID", 3}, {"LAT", 4}, {"LON", 4}, {"TYPE", 2, 1}, {"NAME", 3}, {"FREQ", 5}};
}
std::vector<FieldSpec> RunwayFields() {
  std::vector<FieldSpec> f = {{"ID", 3},       {"HE_IDENT", 3}, {"LE_IDENT", 3}, {"HE_LAT", 4},
                              {"HE_LON", 4},   {"HE_LAT2", 4},  {"HE_LON2", 4},  {"LE_LAT", 4},
                              {"LE_LON", 4},   {"LE_LAT2", 4},  {"LE_LON2", 4},  {"WIDTH", 2, 1},
                              {"HWIDTH", 2, 1}, {"LENGTH", 1},  {"HIGH_HDG", 1}, {"SURFACE", 2, 1},
                              {"HE_ELEV", 1},  {"LE_ELEV", 1},  {"INFO", 3},     {"FLAGS", 1}};
  for (int i = 0; i < 4; ++i) {
    // These names are put together again in RunwayCells; both places must form them alike and run
    // over the same four indexes.
    f.push_back({"LE_LGT" + std::to_string(i), 2, 1});
    f.push_back({"HE_LGT" + std::to_string(i), 2, 1});
  }
  return f;
}

// A coordinate in millionths of a degree plus the rest in the "2" field (1e-14 degrees).
void PutEnd(Cells& c, const char* lat, const char* lon, const char* lat2, const char* lon2,
            const GeoPoint& p) {
  // For an invalid position only the two main cells are set, and the cells for the rest are left
  // out.
  if (!p.IsValid()) {
    c[lat] = kAbsent;
    c[lon] = kAbsent;
    return;
  }
  double la = Deg(p.lat), lo = Deg(p.lon);
  // For 47.12345678 the rounded base is 47.123457, and the rest of -0.00000022 is stored as about
  // -22. Since the base is the nearest millionth, the rest stays within about 50 either way.
  double laBase = std::round(la * 1e6) / 1e6, loBase = std::round(lo * 1e6) / 1e6;
  c[lat] = la;
  c[lon] = lo;
  c[lat2] = (la - laBase) * 1e8;
  c[lon2] = (lo - loBase) * 1e8;
}

// Packs two headings into four bytes, each as whole degrees followed by tenths, where 0xFF means
// unknown. The high end's heading is stored turned by 180 degrees, so 270.5 and 90.5 give equal
// pairs: 90 is 0x5A, and the result is 0x5A055A05.
uint32_t PackHeadings(double high, double low) {
  uint32_t b3 = 0xFF, b2 = 0xFF, b1 = 0xFF, b0 = 0xFF;
  if (high != kNoAngle && std::isfinite(high)) {
    double whole = std::floor(high);
    // Adding 720 keeps the left side of % positive for ordinary headings: 10 gives 550 and then
    // 190, where 10 - 180 alone would leave a negative remainder.
    int stored = (static_cast<int>(whole) - 180 + 720) % 360;
    int tenth = static_cast<int>(std::round((high - whole) * 10));
    // High headings from 180 up to 360 store as 0 to 179. A turned value of 255 or more cannot
    // share the byte with the 0xFF marker, and tenths that round up to 10, as for 190.97, are not
    // carried over; in both cases the pair stays unknown.
    if (stored < 0xFF && tenth < 10) {
      b3 = uint32_t(stored);
      b2 = uint32_t(tenth);
    }
  }
  if (low != kNoAngle && std::isfinite(low) && low >= 0) {
    double whole = std::floor(low);
    int tenth = static_cast<int>(std::round((low - whole) * 10));
    // The same limits apply to the low end, whose heading is stored without turning.
    if (whole < 0xFF && tenth < 10) {
      b1 = uint32_t(whole);
      b0 = uint32_t(tenth);
    }
  }
  return b3 << 24 | b2 << 16 | b1 << 8 | b0;
}

Cells RunwayCells(const std::string& airportId, const RunwayRecord& r) {
  Cells c;
  c["ID"] = airportId;
  c["HE_IDENT"] = r.highEndIdent;
  c["LE_IDENT"] = r.lowEndIdent;
  PutEnd(c, "HE_LAT", "HE_LON", "HE_LAT2", "HE_LON2", r.highEndPos);
  PutEnd(c, "LE_LAT", "LE_LON", "LE_LAT2", "LE_LON2", r.lowEndPos);
  // The width is split over two one-byte columns: 300 is 0x12C, which gives WIDTH 44 and HWIDTH 1.
  c["WIDTH"] = int64_t(r.width & 0xFF);
  c["HWIDTH"] = int64_t((r.width >> 8) & 0xFF);
  c["LENGTH"] = int64_t(r.length);
  c["HIGH_HDG"] = int64_t(PackHeadings(r.highEndHeading, r.lowEndHeading));
  c["SURFACE"] = int64_t(r.surface);
  c["HE_ELEV"] = int64_t(r.highEndElev);
  c["LE_ELEV"] = int64_t(r.lowEndElev);
  c["INFO"] = r.info;
  c["FLAGS"] = int64_t(r.flags);
  for (int i = 0; i < 4; ++i) {
    c["LE_LGT" + std::to_string(i)] = int64_t(r.lowEndLights[size_t(i)]);
    c["HE_LGT" + std::to_string(i)] = int64_t(r.highEndLights[size_t(i)]);
  }
  return c;
}

Cells FrequencyCells(const std::string& airportId, const FrequencyRecord& f) {
  Cells c;
  c["ID"] = airportId;
  // The type keeps the lower six bits, and the upper two say which frequency is in kHz. Type 5
  // with its first frequency in kHz becomes 0x85.
  c["TYPE"] = int64_t((f.type & 63) | (f.freq1InKhz ? 0x80 : 0) | (f.freq2InKhz ? 0x40 : 0));
  c["NAME"] = f.name;
  c["FREQ_1"] = f.freq1;
  c["FREQ_2"] = f.freq2;
  return c;
}

// Rows sorted by the text the reader will compare (stable, so equal keys keep their order).
template <typename T, typename KeyOf>
std::vector<const T*> SortedBy(const std::vector<T>& items, KeyOf keyOf) {
  // The result points into `items`, so that vector must stay alive and unchanged while the
  // pointers are used.
  std::vector<const T*> sorted;
  for (const T& item : items) sorted.push_back(&item);
  std::stable_sort(sorted.begin(), sorted.end(), [&](const T* a, const T* b) {
    // The comparison uses PoolText of the key, not the key itself; a plain string order could
    // differ from the one the reader's search expects.
    return ng2::PoolText(keyOf(*a)) < ng2::PoolText(keyOf(*b));
  });
  return sorted;
}

}  // namespace

void NavDbWriter::AddAirport(const AirportRecord& airport, const AirportDetails* details,
                             bool secondTable) {
  // Details may be null, which stands for an airport without runways or frequencies.
  airports_.push_back(Airport{airport, details ? *details : AirportDetails(), secondTable});
}

void NavDbWriter::AddSiteAsAirport(const ElevatedSiteRecord& site) {
  AirportRecord airport;
  airport.SetKey(site.GetKey());
  airport.SetName(site.GetName());
  airport.position = site.position;
  airport.elevation = site.elevation;
  airport.magVar = site.magVar;
  // A site has no airport id of its own, so the same text that becomes its ID cell serves as one.
  airport.airportId = site.GetKey(true);
  AddAirport(airport, nullptr);
}

void NavDbWriter::AddNavaid(const NavRecord& record, int kind) {
  // The clone makes the writer independent of the caller's record. A negative kind leaves the
  // choice to Build, which takes it from the record's class.
  navaids_.push_back(Navaid{record.Clone(), kind});
}

void NavDbWriter::AddAirway(const std::string& name, const std::string& route) {
  airways_.emplace_back(name, route);
}

void NavDbWriter::AddAirspace(const AirspaceInput& airspace) { airspaces_.push_back(airspace); }

void NavDbWriter::AddObstacle(const ObstacleRecord& obstacle) { obstacles_.push_back(obstacle); }

std::string NavDbWriter::Build() const {
  ng2::NgFileBuilder b;
  b.header = header;
  // The tables come first because each area added later names its table by the index returned
  // here.
  size_t aptTable = b.AddTable("_APT", AirportFields());
  size_t ap2Table = b.AddTable("_AP2", AirportFields());
  size_t navTable = b.AddTable("_NAV", NavaidFields());
  size_t wptTable = b.AddTable("_WPT", NavaidFields());
  size_t indexTable = b.AddTable("Index", {{"ID", 3}, {"FPOS", 1}}, {0});
  size_t runwayTable = b.AddTable("Runway", RunwayFields(), {0});
  size_t commTable = b.AddTable("Comm", {{"ID", 3}, {"TYPE", 2, 1}, {"NAME", 3}, {"FREQ_1", 5},
                                         {"FREQ_2", 5}}, {0});
  size_t airwayTable = b.AddTable("Airway", {{"ID", 3}, {"ROUTE", 7}}, {0});
  size_t bdryTable =
      b.AddTable("Bdry", {{"SUA_ID", 7}, {"ID", 1}, {"TYPE", 2, 1}, {"COMM", 3}, {"FREQ1", 5},
                          {"LOWER", 1}, {"UPPER", 1}, {"LAT", 4}, {"LON", 4}, {"RADIUS", 6},
                          {"BOUNDS", 2, 16}});
  size_t outlineTable =
      b.AddTable("Bdry2", {{"ID", 1}, {"SUA_ID", 7}, {"BIN_OFFS", 1}, {"BIN_LEN", 1}}, {0});

  std::map<std::string, size_t> tiles;
  // Makes a tile's area on first use, so only tiles that hold rows get one. The name is enough as
  // a key because each kind of record uses its own tile letter, and with it one table.
  auto tileArea = [&](const std::string& name, size_t table) {
    auto it = tiles.find(name);
    if (it != tiles.end()) return it->second;
    size_t area = b.AddArea(name, table);
    tiles.emplace(name, area);
    return area;
  };

  // Airports of both tables: main rows sorted by identifier, then their key, name and tile
  // areas, runways and frequencies.
  for (int second = 0; second < 2; ++second) {
    std::vector<Airport> chosen;
    for (const Airport& a : airports_) {
      // The first pass takes the main airports and the second those added with secondTable.
      if (a.second == (second == 1)) chosen.push_back(a);
    }
    auto byIdent = SortedBy(chosen, [](const Airport& a) { return std::string(a.record.GetKey(true)); });
    size_t mainArea = b.AddArea(second ? "_AP2" : "_APT", second ? ap2Table : aptTable);
    std::vector<Cells> rows;
    for (const Airport* a : byIdent) {
      const AirportRecord& r = a->record;
      Cells c;
      c["ID"] = std::string(r.GetKey(true));
      c["LAT"] = Deg(r.position.lat);
      c["LON"] = Deg(r.position.lon);
      c["ARPT_ID"] = r.airportId;
      c["MAG_VAR"] = double(r.magVar);  // unknown is stored as such (1000), never as 0
      c["ELEV"] = int64_t(r.elevation);
      c["NAME"] = std::string(r.GetName());
      c["INFO"] = r.info;
      c["FLAGS"] = int64_t(r.flags);
      // The cells are kept so that the tile areas below get exactly the same row without building
      // it twice.
      rows.push_back(c);
      b.AddRow(mainArea, c);
    }
    size_t keyArea = b.AddArea(second ? "Ap2Key" : "AptKey", indexTable);
    for (size_t i = 0; i < byIdent.size(); ++i) {
      // Row i of the main area was written from byIdent[i], so i is also the row number to point
      // at.
      b.AddRow(keyArea, {{"ID", std::string(byIdent[i]->record.GetKey(true))},
                         {"FPOS", ng2::RowRef{mainArea, i}}});
    }
    // Indexes are sorted here, not pointers, because the reference needs the row number. If row 0
    // is named "Zeta" and row 1 "Alpha", byName becomes 1, 0.
    std::vector<size_t> byName(byIdent.size());
    for (size_t i = 0; i < byName.size(); ++i) byName[i] = i;
    std::stable_sort(byName.begin(), byName.end(), [&](size_t x, size_t y) {
      return ng2::PoolText(byIdent[x]->record.GetName()) < ng2::PoolText(byIdent[y]->record.GetName());
    });
    size_t nameArea = b.AddArea(second ? "A2NKey" : "ApNKey", indexTable);
    for (size_t i : byName) {
      b.AddRow(nameArea, {{"ID", std::string(byIdent[i]->record.GetName())},
                          {"FPOS", ng2::RowRef{mainArea, i}}});
    }
    for (size_t i = 0; i < byIdent.size(); ++i) {
      b.AddRow(tileArea(TileOf(second ? 'P' : 'A', byIdent[i]->record.position),
                        second ? ap2Table : aptTable),
               rows[i]);
    }
    // Runway rows carry the airport id and not the identifier, so they need an order of their own.
    auto byAirportId = SortedBy(chosen, [](const Airport& a) { return a.record.airportId; });
    size_t runwayArea = b.AddArea(second ? "Rwy2" : "Runway", runwayTable);
    for (const Airport* a : byAirportId) {
      for (const RunwayRecord& r : a->details.runways) {
        b.AddRow(runwayArea, RunwayCells(a->record.airportId, r));
      }
    }
    // Both airport tables share one frequency area. It is filled once, in the first pass, and
    // therefore runs over all airports and not only those chosen for this pass.
    if (!second) {
      size_t commArea = b.AddArea("Comm", commTable);
      std::vector<Airport> all = airports_;
      for (const Airport* a : SortedBy(all, [](const Airport& x) { return x.record.airportId; })) {
        for (const FrequencyRecord& f : a->details.frequencies) {
          b.AddRow(commArea, FrequencyCells(a->record.airportId, f));
        }
      }
    }
  }

  // Navaids and fixes.
  for (int fixes = 0; fixes < 2; ++fixes) {
    std::vector<const Navaid*> chosen;
    for (const Navaid& n : navaids_) {
      // The first pass takes everything that is not a fix, the second only fixes.
      if ((n.record->GetType() == kTypeFix) == (fixes == 1)) chosen.push_back(&n);
    }
    std::stable_sort(chosen.begin(), chosen.end(), [](const Navaid* x, const Navaid* y) {
      return ng2::PoolText(x->record->GetKey(true)) < ng2::PoolText(y->record->GetKey(true));
    });
    size_t table = fixes ? wptTable : navTable;
    size_t mainArea = b.AddArea(fixes ? "_WPT" : "_NAV", table);
    std::vector<Cells> rows;
    for (const Navaid* n : chosen) {
      const NavRecord& r = *n->record;
      uint8_t usage = 0;
      // This kind stays for fixes and for any class not tested below.
      int kind = 5;
      double freq = 0.0;
      if (auto* vor = dynamic_cast<const VorRecord*>(&r)) {
        usage = vor->usage, kind = 0, freq = vor->frequency;
      } else if (auto* ndb = dynamic_cast<const NdbRecord*>(&r)) {
        usage = ndb->usage, kind = 3, freq = ndb->frequency;
      } else if (auto* fix = dynamic_cast<const FixRecord*>(&r)) {
        usage = fix->usage;
      }
      // A kind given to AddNavaid overrides the one derived from the class.
      if (n->kind >= 0) kind = n->kind;
      Cells c;
      c["ID"] = std::string(r.GetKey(true));
      c["LAT"] = Deg(r.position.lat);
      c["LON"] = Deg(r.position.lon);
      // One byte holds both: usage in the upper four bits and kind in the lower four, so usage
      // bits below 0x10 are lost. Usage 0x20 with kind 3 gives 0x23.
      c["TYPE"] = int64_t((usage & 0xF0) | (kind & 0x0F));
      const auto* fix = dynamic_cast<const FixRecord*>(&r);
      // A fix without a name gets an empty cell, whatever GetName would return for it.
      c["NAME"] = fix && !fix->HasName() ? std::string() : std::string(r.GetName());
      c["FREQ"] = freq;
      rows.push_back(c);
      b.AddRow(mainArea, c);
    }
    size_t keyArea = b.AddArea(fixes ? "WptKey" : "NavKey", indexTable);
    for (size_t i = 0; i < chosen.size(); ++i) {
      b.AddRow(keyArea, {{"ID", std::string(chosen[i]->record->GetKey(true))},
                         {"FPOS", ng2::RowRef{mainArea, i}}});
    }
    // Only navaids get a name index; fixes can be looked up by identifier and tile alone.
    if (!fixes) {
      std::vector<size_t> byName(chosen.size());
      for (size_t i = 0; i < byName.size(); ++i) byName[i] = i;
      std::stable_sort(byName.begin(), byName.end(), [&](size_t x, size_t y) {
        return ng2::PoolText(chosen[x]->record->GetName()) <
               ng2::PoolText(chosen[y]->record->GetName());
      });
      size_t nameArea = b.AddArea("NvNKey", indexTable);
      for (size_t i : byName) {
        b.AddRow(nameArea, {{"ID", std::string(chosen[i]->record->GetName())},
                            {"FPOS", ng2::RowRef{mainArea, i}}});
      }
    }
    for (size_t i = 0; i < chosen.size(); ++i) {
      // rows[i] was built from chosen[i], so the position and the cells belong to the same record.
      b.AddRow(tileArea(TileOf(fixes ? 'W' : 'N', chosen[i]->record->position), table), rows[i]);
    }
  }

  // Airways by name.
  {
    auto sorted = SortedBy(airways_, [](const std::pair<std::string, std::string>& a) { return a.first; });
    size_t area = b.AddArea("Airway", airwayTable);
    for (const auto* a : sorted) b.AddRow(area, {{"ID", a->first}, {"ROUTE", a->second}});
  }

  // Airspace: one row in every tile its box touches, outline parts by number.
  {
    std::vector<const AirspaceInput*> byId;
    for (const AirspaceInput& a : airspaces_) byId.push_back(&a);
    // The stable sort keeps airspaces with equal ids in the order they were added.
    std::stable_sort(byId.begin(), byId.end(),
                     [](const AirspaceInput* x, const AirspaceInput* y) { return x->id < y->id; });
    size_t outlineArea = b.AddArea("Bdry2", outlineTable);
    for (const AirspaceInput* a : byId) {
      std::vector<uint8_t> bounds(16);
      // The order south, north, west, east is part of the stored layout: the four floats are
      // copied as they lie in memory into the 16-byte BOUNDS column.
      float box[4] = {a->south, a->north, a->west, a->east};
      std::memcpy(bounds.data(), box, 16);
      Cells c;
      c["SUA_ID"] = a->name;
      c["ID"] = int64_t(a->id);
      c["TYPE"] = int64_t(a->type);
      c["COMM"] = a->comm;
      c["FREQ1"] = a->freqMHz;
      c["LOWER"] = int64_t(a->lower);
      c["UPPER"] = int64_t(a->upper);
      c["LAT"] = a->centreLat;
      c["LON"] = a->centreLon;
      c["RADIUS"] = a->radius;
      c["BOUNDS"] = bounds;
      long lonFirst = static_cast<long>(std::floor(a->west));
      long lonLast = static_cast<long>(std::floor(a->east));
      // A box across the 180 degree meridian has its east below its west. With west 179.5 and east
      // -179.5 the cells are 179 and -180; the latter becomes 180, and the loop visits two columns
      // instead of none.
      if (lonLast < lonFirst) lonLast += 360;
      long latFirst = static_cast<long>(std::floor(a->south));
      long latLast = static_cast<long>(std::floor(a->north));
      // The extra limits stop a box wider than the globe from adding the same tile again and
      // again.
      for (long lon = lonFirst; lon <= lonLast && lon < lonFirst + 360; ++lon) {
        for (long lat = latFirst; lat <= latLast && lat < latFirst + 180; ++lat) {
          b.AddRow(tileArea(ng2::TileName('B', ng2::TileLonIndex(lon), ng2::TileLatIndex(lat)),
                            bdryTable),
                   c);
        }
      }
      // Each part becomes one row with its own blob, in the order given, under the id of its
      // airspace.
      for (const std::vector<float>& part : a->parts) {
        std::vector<uint8_t> bytes(part.size() * 4);
        // An empty part has no data to copy, and data() may then be null, which memcpy must not
        // get. It still gets its row, with a length of 0.
        if (!part.empty()) std::memcpy(bytes.data(), part.data(), bytes.size());
        size_t blob = b.AddBlob(std::move(bytes));
        b.AddRow(outlineArea, {{"ID", int64_t(a->id)}, {"SUA_ID", a->name},
                               {"BIN_OFFS", ng2::BlobRef{blob}},
                               {"BIN_LEN", int64_t(part.size() * 4)}});
      }
    }
  }

  for (const ObstacleRecord& o : obstacles_) {
    // The position is passed on in the record's own unit, without the Deg conversion used for the
    // other records.
    b.AddObstacle(static_cast<float>(o.position.lat), static_cast<float>(o.position.lon),
                  ng2::PackObstacle(o.flags, uint32_t(o.heightFt), uint32_t(o.groundElevationFt)));
  }
  return b.Build();
}

bool NavDbWriter::Write(const std::string& path, std::string* error) const {
  std::error_code why;
  // The whole image is built in memory before the file is touched, so a failure while building
  // leaves an existing file as it was.
  if (WriteFileAtomically(path, Build(), why)) return true;
  // `error` may be null and is written only on failure.
  if (error) *error = FileErrorText("write", path, why);
  return false;
}

}  // namespace kestra
