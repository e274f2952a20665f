// Building and drawing the airspace layer of one frame over a dense generated region: 400
// airspaces of 400 outline points each in four by four degrees, a 65 nm frame over two by
// two degrees of it.
#include <benchmark/benchmark.h>

#include <cmath>

#include "core/Numbers.h"
#include "navdb/BinaryDatabaseSet.h"
#include "navdb/airspace/AirspaceAltitudeFilter.h"
#include "navdb/airspace/AirspaceLayer.h"
#include "navdb/writer/NavDbWriter.h"
#include "support/TempFolder.h"

namespace kestra {
namespace {

class Projection : public AirspaceProjection {
 public:
  Projection(AreaBox area, double pixelsPerDeg) : area_(area), k_(pixelsPerDeg) {}
  IntPoint GeoToFrame(const GeoPoint& p) const override {
    // The remainder keeps the difference within 180 degrees either way, so offsets stay small
    // across the date line: 179 W less a west edge of 179 E is -358, which becomes 2. Rows grow
    // southwards from the north edge.
    double dLon = std::remainder(p.lon * kDegPerRad - area_.west, 360.0);
    return {RoundHalfAway(dLon * k_), RoundHalfAway((area_.north - p.lat * kDegPerRad) * k_)};
  }
  IntPoint FrameToPage(double fx, double fy) const override {
    return {RoundHalfAway(fx - 100), RoundHalfAway(fy - 100)};
  }

 private:
  AreaBox area_;
  double k_;
};

// Fixed character sizes take the place of a font, so label layout spends no time on measuring
// text: a line of three characters is 18 pixels wide.
class Metrics : public LabelMetrics {
 public:
  int TextWidth(std::string_view line) const override { return int(line.size()) * 6; }
  int LineHeight() const override { return 10; }
};

struct Region {
  Region() {
    NavDbWriter w;
    for (int i = 0; i < 400; ++i) {
      AirspaceInput a;
      a.id = i;
      a.type = uint8_t(0x60 | (i % 7));
      a.lower = 1000 * (i % 10);
      a.upper = a.lower + 5000;
      // Twenty by twenty centres lie 0.2 degrees apart with a radius of 0.3, so neighbours
      // overlap: i = 47 gives 41.4, -75.6.
      double lat = 40 + (i % 20) * 0.2, lon = -76 + (i / 20) * 0.2, r = 0.3;
      a.south = float(lat - r), a.north = float(lat + r), a.west = float(lon - r), a.east = float(lon + r);
      std::vector<float> part;
      for (int k = 0; k < 400; ++k) {
        // Dividing by 399 brings the last point, k = 399, round to the angle of the first and so
        // closes the ring. Points are stored in radians, latitude first, while the box above is in
        // degrees.
        double t = 2 * kPi * k / 399;
        part.push_back(float((lat + r * std::sin(t)) * kRadPerDeg));
        part.push_back(float((lon + r * std::cos(t)) * kRadPerDeg));
      }
      a.parts = {part};
      w.AddAirspace(a);
    }
    set.AddFile(folder.Write("dense.ng2", w.Build()));
  }
  // Declared before the set, so that the folder is destroyed after it.
  test::TempFolder folder;
  BinaryDatabaseSet set;
};

void BM_BuildAndDrawAirspaceLayer(benchmark::State& state) {
  // Static, because the library may call this function several times while it settles the
  // iteration count; the region is then built only once, before the timed loop.
  static Region region;
  const AreaBox area{-75, -73, 41, 43};
  Projection projection(area, 60 * 8);
  Metrics metrics;
  AirspaceAltitudeFilter filter;
  size_t strokes = 0, items = 0;
  for (auto _ : state) {
    AirspaceLayer layer;
    layer.Build(region.set, projection, {area, 65, 800});
    AirspaceDrawing d = layer.Draw(projection, {800, 600, 65, false}, filter, metrics);
    items = layer.Count();
    strokes = d.strokes.size();
    benchmark::DoNotOptimize(d);
  }
  state.counters["airspaces"] = double(items);
  state.counters["strokes"] = double(strokes);
}
BENCHMARK(BM_BuildAndDrawAirspaceLayer)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kestra
