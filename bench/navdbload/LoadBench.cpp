#include <benchmark/benchmark.h>

#include <string>

#include "navdb/NavDatabase.h"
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
    text += id + "!Point " + std::to_string(i) + "!!" + type + "!" + lat + "!" + lon + "!!" +
            (i % 3 == 2 ? "" : "113.1") + "\r\n";
  }
  return text;
}

// Airports of about 20 lines each, with two runways and three frequencies.
std::string UdbFile(int airports) {
  std::string text;
  for (int i = 0; i < airports; ++i) {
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
    database.reset();
    state.ResumeTiming();
  }
  state.counters["lines"] = static_cast<double>(lines);
  state.counters["ms_per_100k_lines"] = benchmark::Counter(
      static_cast<double>(lines) / 100000.0, benchmark::Counter::kIsIterationInvariantRate |
                                                 benchmark::Counter::kInvert);
}

void BM_LoadNdb100k(benchmark::State& state) {
  LoadOnce<NdbTextReader>(state, "big.NDB", NdbFile(100000));
}
BENCHMARK(BM_LoadNdb100k)->Unit(benchmark::kMillisecond);

void BM_LoadUdb5000Airports(benchmark::State& state) {
  LoadOnce<UdbTextReader>(state, "big.UDB.TXT", UdbFile(5000));
}
BENCHMARK(BM_LoadUdb5000Airports)->Unit(benchmark::kMillisecond);

void BM_LoadObstacles100k(benchmark::State& state) {
  std::string text;
  for (int i = 0; i < 100000; ++i) {
    text += "T" + std::to_string(i) + "!" + std::to_string(i % 3000) + "!350!" +
            std::to_string(30 + i % 20) + ":" + std::to_string(i % 60) + "!-" +
            std::to_string(70 + i % 50) + ".25\r\n";
  }
  LoadOnce<ObstacleTextReader>(state, "big.OBS", text);
}
BENCHMARK(BM_LoadObstacles100k)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kestra
