#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "gps/FixState.h"
#include "gps/SerialChannel.h"

namespace kestra {
namespace {

// One second of a typical receiver: RMC, GGA, GSA and three GSV.
const std::vector<std::string> kCycle = {
    "$GPRMC,143748.77,A,4806.3731,N,00138.6217,W,0.00,266.5,121007,2.6,W,A*0A",
    "$GPGGA,143748.77,4806.3731,N,00138.6217,W,1,10,1.1,42.2,M,48.5,M,,*4B",
    "$GPGSA,A,3,05,06,07,10,16,21,23,24,30,31,,,1.7,1.1,1.2*30",
    "$GPGSV,3,1,11,01,06,230,35,05,16,114,43,06,65,063,50,07,72,061,47*79",
    "$GPGSV,3,2,11,10,09,057,40,16,35,295,48,21,43,153,53,23,12,316,51*72",
    "$GPGSV,3,3,11,24,51,098,55,30,33,110,50,31,60,230,47*4A",
};

// The receive path of every sentence: OnLine on the I/O thread checks and queues it, the
// tick's ProcessGpsInput parses it.
void BM_OnLineAndParseSentence(benchmark::State& state) {
  GpsHost host;
  ManualTickClock clock(1);
  FixState fix(host, clock);
  SerialChannel channel(nullptr, clock);
  int64_t sentences = 0;
  for (auto _ : state) {
    fix.RequestSky();
    for (const std::string& s : kCycle) fix.OnLine(channel, s.c_str(), static_cast<int>(s.size()));
    fix.ProcessGpsInput();
    sentences += static_cast<int64_t>(kCycle.size());
  }
  benchmark::DoNotOptimize(fix.GpsPosition());
  state.SetItemsProcessed(sentences);
  state.counters["sentences/s"] = benchmark::Counter(static_cast<double>(sentences), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_OnLineAndParseSentence);

}  // namespace
}  // namespace kestra
