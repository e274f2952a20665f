// The attitude library's share of a paint of the "Vanta" page: one Draw of the whole surface
// at the common screen sizes, banked and pitched so every part of the horizon is drawn, with
// the surface's trip through the plug-in's process and back.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <vector>

#include "plugins/VantaModule.h"

namespace {

void DrawHorizon(benchmark::State& state) {
  kestra::PluginModule::Setup setup;
  setup.folder = std::filesystem::path(KESTRA_ATTITUDE_LIBRARY).parent_path().string();
  setup.runner = KESTRA_PLUGIN_RUNNER;
  static kestra::VantaModule module(setup);
  if (!module.IsLoaded()) {
    state.SkipWithError(module.LoadError().c_str());
    return;
  }
  module.ProcessMessage("$RPY,15.0,2.5,50.2*5D");
  const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
  std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
  KestraSurface surface{reinterpret_cast<uint8_t*>(pixels.data()), width, height, width * 4, KESTRA_PIXEL_XRGB32};
  KestraRect rect{0, 0, width, height};
  for (auto _ : state) benchmark::DoNotOptimize(module.Draw(surface, rect));
}
BENCHMARK(DrawHorizon)->Args({1024, 600})->Args({1280, 800})->Args({1920, 1080})->Unit(benchmark::kMillisecond);

}  // namespace
