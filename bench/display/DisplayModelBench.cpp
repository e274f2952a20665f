// What the display logic costs where it runs often: the map palette is built with every new
// map frame, colours are looked up whenever pens are rebuilt, and a scheme file is read at
// start-up and on each scheme change.
#include <benchmark/benchmark.h>


#include "display/common/ColorTable.h"
#include "display/common/MapPalette.h"
#include "display/common/SchemeFileReader.h"

namespace kestra {
namespace {

void BM_MapPaletteFromColors(benchmark::State& state) {
  ColorTable table;
  for (auto _ : state) benchmark::DoNotOptimize(MapPalette::FromColors(table));
}
BENCHMARK(BM_MapPaletteFromColors);

void BM_GetSchemeColor(benchmark::State& state) {
  ColorTable table;
  const std::string key = "map.info.background";
  for (auto _ : state) benchmark::DoNotOptimize(table.GetSchemeColor(key));
}
BENCHMARK(BM_GetSchemeColor);

// A scheme file naming every key, as a night scheme saved by a pilot would.
void BM_ParseFullSchemeFile(benchmark::State& state) {
  std::string text;
  for (const BuiltInColor& c : BuiltInColors()) {
    text += std::string(c.key) + " = " + std::to_string(c.night.red) + "," + std::to_string(c.night.green) + "," +
            std::to_string(c.night.blue) + " ; night\r\n";
  }
  for (auto _ : state) {
    SchemeEntries table;
    SchemeFileReader::ParseBytes(text, table);
    benchmark::DoNotOptimize(table);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ParseFullSchemeFile);

}  // namespace
}  // namespace kestra
