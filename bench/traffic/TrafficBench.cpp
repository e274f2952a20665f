/*
 * Times three separate stages of traffic handling: decoding a GDL 90 frame into a feed, parsing a
 * FLARM sentence into a feed, and turning a batch of reports into a picture. Inputs are built
 * before each loop, so encoding them is not measured. The first two drain their feed at intervals;
 * the third skips the feed and hands its messages straight to the table.
 */
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/NmeaChecksum.h"
#include "traffic/Gdl90Decoder.h"
#include "traffic/Gdl90Writer.h"
#include "traffic/TrafficFeed.h"
#include "traffic/TrafficReports.h"
#include "traffic/TrafficTable.h"

namespace kestra {
namespace {

// Kept in degrees, as the GDL 90 report takes them; GeoPoint needs them multiplied by kRadPerDeg.
constexpr double kHpnLat = 41.067, kHpnLon = -73.708;

// One traffic report frame, as the box sends it.
std::vector<uint8_t> TrafficFrame(uint32_t address, double latDeg, double lonDeg) {
  gdl90::TargetReport r;
  r.address = address;
  r.hasPosition = true;
  r.latitudeDeg = latDeg;
  r.longitudeDeg = lonDeg;
  r.nic = 9;
  r.hasAltitude = true;
  r.pressureAltitudeFt = 4500;
  r.trackKind = gdl90::TrackKind::kTrueTrack;
  r.trackDeg = 90;
  r.hasHorizontalVelocity = true;
  r.horizontalVelocityKt = 120;
  r.callsign = "N825V";
  return gdl90::Frame(gdl90::EncodeTargetReport(gdl90::kTrafficReport, r));
}

// The receive path of one GDL 90 frame: framing, CRC, decoding and the feed.
void BM_Gdl90TrafficFrame(benchmark::State& state) {
  TrafficFeed feed;
  Gdl90Decoder decoder(&feed);
  const std::vector<uint8_t> frame = TrafficFrame(0xAB4549, kHpnLat, kHpnLon);
  std::string lines;
  int64_t frames = 0;
  for (auto _ : state) {
    decoder.Feed(frame, lines);
    // Empties the feed every 256 frames so the queue cannot grow with the iteration count, while
    // the cost of draining is spread thinly over the passes.
    if (++frames % 256 == 0) benchmark::DoNotOptimize(feed.TakeAll());
  }
  state.SetItemsProcessed(frames);
  state.counters["frames/s"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Gdl90TrafficFrame);

// One $PFLAA sentence checked, parsed and queued.
void BM_FlarmSentence(benchmark::State& state) {
  TrafficFeed feed;
  const std::string sentence = NmeaSentence("PFLAA,0,-1234,1234,220,2,DD8F12,180,,30,-1.4,1");
  int64_t sentences = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(feed.OfferFlarmSentence(sentence));
    if (++sentences % 256 == 0) benchmark::DoNotOptimize(feed.TakeAll());
  }
  state.SetItemsProcessed(sentences);
}
BENCHMARK(BM_FlarmSentence);

// The traffic's part of a display tick with 50 targets around the aircraft: a second's
// reports applied, then the picture placed and classified.
void BM_TrafficTickFiftyTargets(benchmark::State& state) {
  std::vector<TrafficMessage> second;
  for (uint32_t i = 0; i < 50; ++i) {
    // Steps of 7.2 degrees take 50 targets once around the circle while the distance grows from
    // 0.3 to 10.1 nm, forming a spiral. Target 25 lies due south at 5.3 nm.
    const double bearing = i * 7.2 * kRadPerDeg, nm = 0.3 + i * 0.2;
    gdl90::TargetReport r;
    r.address = 0xA00000 + i;
    r.hasPosition = true;
    r.latitudeDeg = kHpnLat + nm / 60 * std::cos(bearing);
    // A degree of longitude shrinks with the cosine of latitude, hence the division: at 41.067
    // degrees, 1 nm east is about 0.0221 degrees rather than 0.0167.
    r.longitudeDeg = kHpnLon + nm / 60 * std::sin(bearing) / std::cos(kHpnLat * kRadPerDeg);
    r.hasAltitude = true;
    // Altitudes climb from 2000 to 6900 ft, so targets lie below, level with and above the
    // ownship's 3000.
    r.pressureAltitudeFt = 2000 + static_cast<int>(i) * 100;
    r.trackKind = gdl90::TrackKind::kTrueTrack;
    r.trackDeg = i * 13.0;
    r.hasHorizontalVelocity = true;
    r.horizontalVelocityKt = 100;
    second.emplace_back(TrafficFromGdl90(r));
  }
  TrafficTable table;
  OwnshipState own;
  own.position = GeoPoint(kHpnLat * kRadPerDeg, kHpnLon * kRadPerDeg);
  own.trackTrueDeg = 45;
  own.speedKt = 110;
  own.altitudeFt = 3000;
  Tick now = 1;
  for (auto _ : state) {
    // The same 50 addresses are applied on each pass under a later tick, and the picture is taken
    // at that same tick.
    table.ApplyAll(second, now);
    TrafficPicture picture = table.Picture(own, TrafficFilter{}, now);
    benchmark::DoNotOptimize(picture.alert);
    now += 500;
  }
}
BENCHMARK(BM_TrafficTickFiftyTargets);

}  // namespace
}  // namespace kestra
