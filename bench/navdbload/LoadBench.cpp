/*
 * Times loading generated text files into a navigation database. LoadOnce is the common path for
 * the three text readers: it writes the bytes to a temporary folder and reads them into a new
 * database on each pass, with the database's construction and destruction left out of the time.
 * One benchmark swaps the database for a target that only counts, which isolates the reading. The
 * last runs DatabaseLoader over a folder that holds both a text and a binary file.
 */
#include <benchmark/benchmark.h>

#include <ctime>
#include <string>

#include "navdb/NavDatabase.h"
#include "navdb/VorRecord.h"
#include "navdb/loading/DatabaseLoader.h"
#include "navdb/writer/NavDbWriter.h"
#include "navdb/loading/DatabaseRecordTarget.h"
#include "navdb/obstacles/ObstacleTextReader.h"
#include "navdb/text/NdbTextReader.h"
#include "navdb/text/UdbTextReader.h"
#include "support/TempFolder.h"

namespace kestra {
namespace {

// 100 000 lines of navaids and fixes spread over the longitudes of a large region.
std::string NdbFile(int lines) {
  std::string text;
  for (int i = 0; i < lines; ++i) {
    std::string id = "P" + std::to_string(i);
    std::string lat = std::to_string(30 + i % 20) + ":" + std::to_string(i % 60);
    std::string lon = "-" + std::to_string(70 + i % 50) + ":" + std::to_string((i * 7) % 60);
    const char* type = i % 3 == 0 ? "VOR" : i % 3 == 1 ? "NDB" : "FIX";
    // For i = 2 this gives "P2!Point 2!!FIX!32:2!-72:14!!", a fix with its frequency field left
    // empty. Identifiers never repeat, but the coordinates do so every 300 lines, so many records
    // share a position.
    text += id + "!Point " + std::to_string(i) + "!!" + type + "!" + lat + "!" + lon + "!!" +
            (i % 3 == 2 ? "" : "113.1") + "\r\n";
  }
  return text;
}

// Airports of about 20 lines each, with two runways and three frequencies.
std::string UdbFile(int airports) {
  std::string text;
  for (int i = 0; i < airports; ++i) {
    // One airport is 22 lines, so 5000 of them make 110000. The doubled backslash puts a literal
    // \n into INFO and keeps that entry on one line. Positions repeat every 100 airports.
    text += "ARPT_BEGIN\r\nID=U" + std::to_string(i) + "\r\nNAME=User field " +
            std::to_string(i) + "\r\nPOSN.LAT=" + std::to_string(30 + i % 20) +
            ":30\r\nPOSN.LON=-" + std::to_string(70 + i % 50) +
            ":15\r\nELEV=120\r\nMAG_VAR=13\r\nINFO=Call ahead\\nNo fuel\r\n"
            "RWY1.LEN=3000\r\nRWY1.WIDTH=75\r\nRWY1.SURFACE=ASPHALT\r\nRWY1.LO.ID=04\r\n"
            "RWY1.HI.ID=22\r\nRWY2.LEN=2000\r\nRWY2.WIDTH=50\r\n"
            "COM1.TYPE=TWR\r\nCOM1.FREQ=118.3\r\nCOM2.TYPE=GND\r\nCOM2.FREQ=121.9\r\n"
            "COM3.TYPE=TWR\r\nCOM3.FREQ=118.7\r\nARPT_END\r\n";
  }
  return text;
}

// Reader must be constructible from a record target and offer LoadFile(path, report). File
// creation and line counting happen before the loop and are not timed.
template <typename Reader>
void LoadOnce(benchmark::State& state, const std::string& name, const std::string& bytes) {
  test::TempFolder folder;
  std::string path = folder.Write(name, bytes);
  size_t lines = 0;
  for (char c : bytes) lines += c == '\n';
  for (auto _ : state) {
    state.PauseTiming();
    auto database = std::make_unique<NavDatabase>();
    state.ResumeTiming();
    NullReport report;
    DatabaseRecordTarget target(*database, report);
    Reader reader(target);
    reader.LoadFile(path, report);
    benchmark::DoNotOptimize(database->RecordCount());
    state.PauseTiming();
    // Reset by hand while the clock is paused; left to the end of the scope, freeing all the
    // records would count as loading time.
    database.reset();
    state.ResumeTiming();
  }
  state.counters["lines"] = static_cast<double>(lines);
  // The value is the file's size in units of 100000 lines, 1.1 for the airport file. The flags
  // multiply it by the iterations and divide by the time, then invert the result into time per
  // unit.
  state.counters["ms_per_100k_lines"] = benchmark::Counter(
      static_cast<double>(lines) / 100000.0, benchmark::Counter::kIsIterationInvariantRate |
                                                 benchmark::Counter::kInvert);
}

void BM_LoadNdb100k(benchmark::State& state) {
  LoadOnce<NdbTextReader>(state, "big.NDB", NdbFile(100000));
}
BENCHMARK(BM_LoadNdb100k)->Unit(benchmark::kMillisecond);

// The reading alone, into a target that only counts: what the readers cost apart from the
// database's own indexes.
class CountingTarget : public RecordTarget {
 public:
  // Takes the record by value, so it is freed on return and nothing piles up. The incremented
  // count is above zero, so each record is reported as accepted.
  bool AddNav(std::unique_ptr<NavRecord>, bool) override { return ++count > 0; }
  size_t count = 0;
};

void BM_ReadNdb100kWithoutDatabase(benchmark::State& state) {
  test::TempFolder folder;
  std::string path = folder.Write("big.NDB", NdbFile(100000));
  for (auto _ : state) {
    NullReport report;
    // A new target per pass restarts the count, so it covers one reading of the file.
    CountingTarget target;
    NdbTextReader(target).LoadFile(path, report);
    benchmark::DoNotOptimize(target.count);
  }
}
BENCHMARK(BM_ReadNdb100kWithoutDatabase)->Unit(benchmark::kMillisecond);

void BM_LoadUdb5000Airports(benchmark::State& state) {
  LoadOnce<UdbTextReader>(state, "big.UDB.TXT", UdbFile(5000));
}
BENCHMARK(BM_LoadUdb5000Airports)->Unit(benchmark::kMillisecond);

void BM_LoadObstacles100k(benchmark::State& state) {
  std::string text;
  for (int i = 0; i < 100000; ++i) {
    // For i = 3001 the line is "T3001!1!350!31:1!-71.25": latitude in degrees and minutes,
    // longitude in decimal degrees.
    text += "T" + std::to_string(i) + "!" + std::to_string(i % 3000) + "!350!" +
            std::to_string(30 + i % 20) + ":" + std::to_string(i % 60) + "!-" +
            std::to_string(70 + i % 50) + ".25\r\n";
  }
  LoadOnce<ObstacleTextReader>(state, "big.OBS", text);
}
BENCHMARK(BM_LoadObstacles100k)->Unit(benchmark::kMillisecond);

class QuietSink : public LoadProgressSink {
 public:
  bool Progress(const std::string&, int, int) override { return true; }
  void Finish(const std::string&, int) override {}
};

// The whole start-up load of the 100 000-line .NDB file beside a binary file of 5 000 VORs,
// so the merge looks every text record up in the binary file.
void BM_LoadAllNdb100kWithBinary(benchmark::State& state) {
  test::TempFolder folder;
  folder.Write("big.NDB", NdbFile(100000));
  NavDbWriter writer;
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // Packs today's local date as year, month, day in decimal digits. tm_year counts from 1900 and
  // tm_mon from 0, so 100, 2 and 5 become 20000305.
  writer.header.date = static_cast<uint32_t>((local.tm_year + 1900) * 10000 +
                                             (local.tm_mon + 1) * 100 + local.tm_mday);
  for (int i = 0; i < 5000; ++i) {
    VorRecord vor;
    // Identifiers here begin with B and those of the text file with P, so no text record shares an
    // identifier with a binary one.
    vor.SetKey("v.B" + std::to_string(i));
    vor.position = GeoPoint((30 + i % 20) * kRadPerDeg, -(70 + i % 50) * kRadPerDeg);
    writer.AddNavaid(vor);
  }
  writer.Write(folder.File("base.ng2"));
  for (auto _ : state) {
    state.PauseTiming();
    auto database = std::make_unique<NavDatabase>();
    state.ResumeTiming();
    DatabaseLoader::Options options;
    // The folder already holds big.NDB and base.ng2, so one search path leads the loader to both.
    options.searchPath = folder.Path();
    options.reportPath = folder.File("report.txt");
    QuietSink sink;
    DatabaseLoader(*database, options).LoadAll('K', sink);
    benchmark::DoNotOptimize(database->RecordCount());
    state.PauseTiming();
    database.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_LoadAllNdb100kWithBinary)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kestra
