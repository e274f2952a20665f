// Look-ups on a generated database of realistic size: 30 000 airports with runways and
// frequencies, 15 000 navaids, 200 000 fixes and 5 000 airways over North America.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <stdlib.h>

#include "navdb/BinaryDatabaseFile.h"
#include "navdb/BinaryDatabaseSet.h"
#include "navdb/FixRecord.h"
#include "navdb/NavDatabase.h"
#include "navdb/NdbRecord.h"
#include "navdb/VorRecord.h"
#include "navdb/writer/NavDbWriter.h"

namespace kestra {
namespace {

// These counts decide whether identifiers repeat. Three letters give 26^3 = 17576 values, enough
// for 15000 navaids but not for 30000 airports, whose identifiers start over at i = 17576.
constexpr int kAirports = 30000;
constexpr int kNavaids = 15000;
constexpr int kFixes = 200000;
constexpr int kAirways = 5000;
constexpr double kSouth = 20, kNorth = 60, kWest = -130, kEast = -60;

// Writes n in base 26 with A as zero, filling from the right and padding with A on the left.
// Letters(27, 3) gives "ABB". Digits that do not fit the width are dropped, so 17576 at width 3 is
// "AAA" again.
std::string Letters(int n, int width) {
  std::string s(static_cast<size_t>(width), 'A');
  for (int i = width - 1; i >= 0; --i, n /= 26) s[size_t(i)] = static_cast<char>('A' + n % 26);
  return s;
}

// Builds one database image, writes it to two files that differ only in the version text, and
// keeps the identifiers so the look-up benchmarks can ask for records that exist. The position of
// an entry in these vectors is the loop index that made it, and BM_FindNavByKey depends on that.
struct Generated {
  std::string folder;
  std::string fullPath;   // version 4.4: the full checksum is checked at every open
  std::string quickPath;  // version 4.7: cleared after the first open
  std::vector<std::string> airportIdents, navaidIdents, fixIdents, airportIds;
  Generated() {
    char pattern[] = "/tmp/kestra-bench-XXXXXX";
    folder = ::mkdtemp(pattern) ? pattern : "/tmp";
    // The seed is fixed, so repeated runs of the same build measure the same coordinates.
    std::mt19937 rng(42);
    std::uniform_real_distribution<double> lat(kSouth, kNorth), lon(kWest, kEast);
    // Each call draws from the shared generator, so adding or reordering a call moves every record
    // generated after it.
    auto at = [&] { return GeoPoint(lat(rng) * kRadPerDeg, lon(rng) * kRadPerDeg); };
    NavDbWriter w;
    w.header.date = 20261203;
    w.header.defaultLat = 40.875278;
    w.header.defaultLon = -74.281386;
    for (int i = 0; i < kAirports; ++i) {
      AirportRecord a;
      std::string ident = "K" + Letters(i, 3);
      a.SetKey("a." + ident);
      a.position = at();
      a.SetName("AIRPORT " + Letters(i * 7 % 17576, 3) + " FIELD");
      a.airportId = "A" + std::to_string(100000 + i);
      a.elevation = i % 5000;
      a.magVar = 10.0f;
      a.flags = 0x105;
      AirportDetails d;
      // Airports get one to three runways and, below, two to four frequencies: i = 5 has 5 % 3 =
      // 2, hence three runways and four frequencies.
      for (int r = 0; r < 1 + i % 3; ++r) {
        RunwayRecord rw;
        // The ends keep matching numbers and headings 180 degrees apart: r = 2 gives 21L at 210
        // and 3R at 30.
        rw.highEndIdent = std::to_string(19 + r) + "L";
        rw.lowEndIdent = std::to_string(1 + r) + "R";
        rw.highEndPos = a.position;
        rw.lowEndPos = GeoPoint(a.position.lat + 0.0005, a.position.lon + 0.0005);
        rw.highEndHeading = 190.0 + r * 10;
        rw.lowEndHeading = 10.0 + r * 10;
        rw.length = 3000 + r * 1000;
        rw.width = 75;
        rw.surface = 1;
        d.runways.push_back(rw);
      }
      for (int f = 0; f < 2 + i % 3; ++f) d.frequencies.push_back(FrequencyRecord{f * 7, "", 118.0 + f});
      w.AddAirport(a, &d, i % 10 == 9);
      airportIdents.push_back(ident);
      airportIds.push_back(a.airportId);
    }
    for (int i = 0; i < kNavaids; ++i) {
      std::string ident = Letters(i, 3);
      // Every third navaid is an NDB with prefix "n.", the others are VORs with "v.".
      // BM_FindNavByKey rebuilds the prefix from the same remainder, so the two must change
      // together.
      if (i % 3 == 0) {
        NdbRecord n;
        n.SetKey("n." + ident);
        n.position = at();
        n.frequency = 200.0f + i % 300;
        n.SetName("NDB " + ident);
        w.AddNavaid(n);
      } else {
        VorRecord v;
        v.SetKey("v." + ident);
        v.position = at();
        v.frequency = 108.0f + (i % 100) * 0.1f;
        v.SetName("VOR " + ident);
        w.AddNavaid(v);
      }
      navaidIdents.push_back(ident);
    }
    for (int i = 0; i < kFixes; ++i) {
      FixRecord f;
      // The factor 31 leaves gaps between successive identifiers: i = 1 gives "AAABF". The largest
      // product, 199999 * 31 = 6199969, stays below 26^5 = 11881376, so nothing wraps and all fix
      // identifiers are distinct.
      std::string ident = Letters(i * 31 % 11881376, 5);
      f.SetKey("f." + ident);
      f.position = at();
      w.AddNavaid(f);
      fixIdents.push_back(ident);
    }
    for (int i = 0; i < kAirways; ++i) {
      std::string route;
      // Airway i takes the eight fixes from i * 8 on, so V1 uses fixes 8 to 15. With 5000 airways
      // only the first 40000 fixes are used and no two airways share one.
      for (int k = 0; k < 8; ++k) route += fixIdents[size_t((i * 8 + k) % kFixes)] + " ";
      w.AddAirway("V" + std::to_string(i), route);
    }
    w.header.version = "4.4";
    std::string bytes = w.Build();
    fullPath = folder + "/full.ng2";
    quickPath = folder + "/quick.ng2";
    std::FILE* f = std::fopen(fullPath.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    // Three characters replace three, so the file keeps its length and every later offset stays
    // valid.
    bytes.replace(5, 3, "4.7");
    // The version is inside the checksummed range only from byte 14 on: the same sums hold.
    f = std::fopen(quickPath.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
  ~Generated() {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }
};

// The local static is built at the first call and lives until the program exits, so all benchmarks
// share one pair of files and generation is paid for once.
Generated& Data() {
  static Generated data;
  return data;
}

// The second static exists for its initialiser, which adds the quick file to the set on the first
// call only. Later calls just return the same database.
NavDatabase& Database() {
  static NavDatabase db;
  static const std::string opened = db.BinarySet().AddFile(Data().quickPath);
  return db;
}

void BM_OpenWithFullChecksum(benchmark::State& state) {
  Data();  // generated once, outside the measurement
  for (auto _ : state) {
    // A new object per iteration makes each pass a complete open, and its destruction at the end
    // of the body is timed too.
    BinaryDatabaseFile file;
    std::string error = file.Open(Data().fullPath);
    if (!error.empty()) state.SkipWithError(error.c_str());
    benchmark::DoNotOptimize(file.Tables().size());
  }
  state.counters["MB"] = double(std::filesystem::file_size(Data().fullPath)) / 1e6;
}
BENCHMARK(BM_OpenWithFullChecksum)->Unit(benchmark::kMillisecond);

void BM_OpenWithQuickChecksum(benchmark::State& state) {
  // Opens the quick file once ahead of the loop, so the timed opens are never the first one.
  Database();
  for (auto _ : state) {
    BinaryDatabaseFile file;
    std::string error = file.Open(Data().quickPath);
    if (!error.empty()) state.SkipWithError(error.c_str());
    benchmark::DoNotOptimize(file.Tables().size());
  }
}
BENCHMARK(BM_OpenWithQuickChecksum)->Unit(benchmark::kMillisecond);

void BM_FindNavByKey(benchmark::State& state) {
  NavDatabase& db = Database();
  const Generated& g = Data();
  size_t i = 0;
  for (auto _ : state) {
    std::string key;
    // The kinds take turns, and the stride of 7919 sets neighbouring look-ups far apart: i = 0
    // asks for airport 0, i = 1 for fix 7919, and i = 2 for navaid 15838 % 15000 = 838, a VOR
    // since 838 % 3 is 1. Building the key is part of the measured time.
    switch (i % 3) {
      case 0: key = "a." + g.airportIdents[(i * 7919) % g.airportIdents.size()]; break;
      case 1: key = "f." + g.fixIdents[(i * 7919) % g.fixIdents.size()]; break;
      default: {
        size_t n = (i * 7919) % g.navaidIdents.size();
        key = std::string(n % 3 == 0 ? "n." : "v.") + g.navaidIdents[n];
      }
    }
    const NavRecord* record = db.FindNav(key);
    // SkipWithError does not leave the loop body; the rest of this pass still runs, so nothing
    // below may dereference the null record.
    if (!record) state.SkipWithError(("not found: " + key).c_str());
    benchmark::DoNotOptimize(record);
    ++i;
  }
}
BENCHMARK(BM_FindNavByKey)->Unit(benchmark::kMicrosecond)->Repetitions(5)->DisplayAggregatesOnly(true);

void BM_FindNavBareIdentifier(benchmark::State& state) {
  NavDatabase& db = Database();
  const Generated& g = Data();
  GeoPoint near(40 * kRadPerDeg, -100 * kRadPerDeg);
  size_t i = 0;
  for (auto _ : state) {
    // Odd passes take an airport, even ones a fix. Both operands are stored strings, so the
    // reference binds to one directly and no copy is timed.
    const std::string& ident = i % 2 ? g.airportIdents[(i * 7919) % g.airportIdents.size()]
                                     : g.fixIdents[(i * 7919) % g.fixIdents.size()];
    const NavRecord* record = db.FindNav(ident, near);
    if (!record) state.SkipWithError(("not found: " + ident).c_str());
    benchmark::DoNotOptimize(record);
    ++i;
  }
}
BENCHMARK(BM_FindNavBareIdentifier)->Unit(benchmark::kMicrosecond)->Repetitions(5)->DisplayAggregatesOnly(true);

void BM_FindAirportDetails(benchmark::State& state) {
  NavDatabase& db = Database();
  const Generated& g = Data();
  size_t i = 0;
  for (auto _ : state) {
    // Looks up by airportId, which is unique for each generated airport, whereas the identifiers
    // repeat.
    auto details = db.FindAirportDetails(g.airportIds[(i++ * 7919) % g.airportIds.size()], false);
    if (!details) state.SkipWithError("no details");
    benchmark::DoNotOptimize(details);
  }
}
BENCHMARK(BM_FindAirportDetails)->Unit(benchmark::kMicrosecond)->Repetitions(5)->DisplayAggregatesOnly(true);

class Counter : public AreaVisitor {
 public:
  int Visit(const NavRecord& record, void*) override {
    // The comparison adds 1 or 0, and it makes the visit read something from each record.
    count += record.GetType() != 0;
    return 0;
  }
  long count = 0;
};

// Width and height are in degrees, like the area bounds and unlike the radians of GeoPoint. The
// generator is seeded anew on each call, so every repetition searches the same sequence of boxes.
void SearchBox(benchmark::State& state, double width, double height) {
  NavDatabase& db = Database();
  std::mt19937 rng(7);
  // The south-west corner is drawn with room for the box: at 4 by 3 degrees it stays within -130
  // to -64 and 20 to 57, so no search reaches past the populated area.
  std::uniform_real_distribution<double> lat(kSouth, kNorth - height), lon(kWest, kEast - width);
  long total = 0, searches = 0;
  for (auto _ : state) {
    double w = lon(rng), s = lat(rng);
    Counter counter;
    db.SearchArea({w, w + width, s, s + height}, counter, nullptr, false, 0);
    total += counter.count;
    ++searches;
  }
  // Average records per search, which puts the time in proportion to the work done; the test
  // avoids dividing by zero if the loop never ran.
  state.counters["records"] = searches ? double(total) / double(searches) : 0;
}

void BM_SearchArea1x1(benchmark::State& state) { SearchBox(state, 1, 1); }
BENCHMARK(BM_SearchArea1x1)->Unit(benchmark::kMicrosecond)->Repetitions(5)->DisplayAggregatesOnly(true);
void BM_SearchArea4x3(benchmark::State& state) { SearchBox(state, 4, 3); }
BENCHMARK(BM_SearchArea4x3)->Unit(benchmark::kMicrosecond)->Repetitions(5)->DisplayAggregatesOnly(true);

}  // namespace
}  // namespace kestra
