// The nearest page searches on every repaint of its list (each 500 ms tick): over a database
// of 30 000 airports spread like those of the United States, one search must stay far below
// the tick.
#include <benchmark/benchmark.h>

#include <random>

#include "display/pages/nearest/NearestSearch.h"
#include "navdb/AirportRecord.h"
#include "navdb/NavDatabase.h"
#include "navdb/VorRecord.h"

namespace kestra {
namespace {

constexpr int kAirports = 30000;
constexpr int kVisibleRows = 12;
const GeoPoint kAircraft(40.0 * kRadPerDeg, -100.0 * kRadPerDeg);

// 30 000 airports over 25..49 N, 125..67 W, each with two runways of which one is paved on
// most, and a few hundred VORs.
NavDatabase& Database() {
  static NavDatabase* database = [] {
    auto* db = new NavDatabase;
    std::mt19937 random(18);
    std::uniform_real_distribution<double> lat(25.0, 49.0);
    std::uniform_real_distribution<double> lon(-125.0, -67.0);
    std::uniform_int_distribution<int> length(1500, 9000);
    for (int i = 0; i < kAirports; ++i) {
      const std::string ident = "X" + std::to_string(i);
      auto airport = std::make_unique<AirportRecord>();
      airport->SetKey("a." + ident);
      airport->SetName(ident + " Muni");
      airport->airportId = ident;
      airport->position = GeoPoint(lat(random) * kRadPerDeg, lon(random) * kRadPerDeg);
      db->AddNav(std::move(airport), false);
      auto details = std::make_unique<AirportDetails>();
      details->ident = details->airportId = ident;
      for (int r = 0; r < 2; ++r) {
        RunwayRecord runway;
        runway.length = length(random);
        runway.surface = (i + r) % 3 == 0 ? 0 : 1;
        details->runways.push_back(runway);
      }
      db->AddAirportDetails(std::move(details));
    }
    for (int i = 0; i < 800; ++i) {
      auto vor = std::make_unique<VorRecord>();
      vor->SetKey("v.V" + std::to_string(i));
      vor->position = GeoPoint(lat(random) * kRadPerDeg, lon(random) * kRadPerDeg);
      db->AddNav(std::move(vor), false);
    }
    return db;
  }();
  return *database;
}

double Magnetic(double trueDeg) { return trueDeg - 7.0; }

// Steady state: the radius has settled and the runway cache is warm, as after a few ticks.
void BM_NearestAirportsPerTick(benchmark::State& state) {
  NavDatabase& db = Database();
  NearestSearch search(kTabAirport);
  const AirportFilter filter{true, false, 3000};
  for (int i = 0; i < 50; ++i) search.Run(db, kAircraft, kVisibleRows, filter, nullptr, Magnetic, DistanceUnit::kNauticalMiles);
  for (auto _ : state) {
    search.Run(db, kAircraft, kVisibleRows, filter, nullptr, Magnetic, DistanceUnit::kNauticalMiles);
    benchmark::DoNotOptimize(search.Rows().data());
  }
  state.counters["radius_nm"] = search.RadiusNm();
  state.counters["rows"] = static_cast<double>(search.Rows().size());
}
BENCHMARK(BM_NearestAirportsPerTick)->Unit(benchmark::kMicrosecond);

// The first draw after the page or the tab opens: a new list with an empty runway cache.
void BM_NearestAirportsFirstDraw(benchmark::State& state) {
  NavDatabase& db = Database();
  const AirportFilter filter{true, false, 3000};
  for (auto _ : state) {
    NearestSearch search(kTabAirport);
    search.Run(db, kAircraft, kVisibleRows, filter, nullptr, Magnetic, DistanceUnit::kNauticalMiles);
    benchmark::DoNotOptimize(search.Rows().data());
  }
}
BENCHMARK(BM_NearestAirportsFirstDraw)->Unit(benchmark::kMicrosecond);

// Sparse kinds grow the radius towards 100 nm; VORs are far fewer than airports.
void BM_NearestVorsPerTick(benchmark::State& state) {
  NavDatabase& db = Database();
  NearestSearch search(kTabVor);
  for (int i = 0; i < 50; ++i) search.Run(db, kAircraft, kVisibleRows, {}, nullptr, Magnetic, DistanceUnit::kNauticalMiles);
  for (auto _ : state) {
    search.Run(db, kAircraft, kVisibleRows, {}, nullptr, Magnetic, DistanceUnit::kNauticalMiles);
    benchmark::DoNotOptimize(search.Rows().data());
  }
  state.counters["radius_nm"] = search.RadiusNm();
}
BENCHMARK(BM_NearestVorsPerTick)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kestra
