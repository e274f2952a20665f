/*
 * Times a single UpdateNavigation call on a document whose plan holds 50 fixes and whose host does
 * nothing. The fixes go into an in-memory database first, and their keys are then appended to the
 * plan in route order. Each iteration moves the simulated aircraft, advances a hand-driven clock
 * and runs the update, so no real time or user input is involved.
 */
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/SettingsStore.h"
#include "navdb/FixRecord.h"
#include "navdb/NavDatabase.h"
#include "nav/CKestraDoc.h"
#include "platform/Clock.h"

namespace kestra {
namespace {

// Both questions are answered false at once, so a prompt cannot hold up a timed tick.
class NullHost final : public DocumentHost {
 public:
  void MessageBox(const std::string&, const std::string&, Icon) override {}
  bool AskYesNo(const std::string&, const std::string&) override { return false; }
  void SetDocumentTitle(const std::string&) override {}
  void SetModified(bool) override {}
  void RequestRepaint() override {}
  void CloseAirportDiagram() override {}
  void ShowLayerToast(const std::string&) override {}
  bool WarnWithDontShowAgain(const std::string&, const std::string&) override { return false; }
};

// One navigation tick of the simulator flying a 50-waypoint plan (a fix every 5 nm eastward)
// with auto-sequence scoring on; the aircraft is placed along the route before each tick.
void BM_UpdateNavigation50Waypoints(benchmark::State& state) {
  const std::string profile = (std::filesystem::temp_directory_path() / "kestra-bench-profile.ini").string();
  {
  SettingsStore settings(std::make_unique<ProfileStore>(profile));
  settings.SetInt("Options", "AutoSequence", 1, true);
  NavDatabase db;
  const GeoPoint origin(40.0 * kRadPerDeg, -100.0 * kRadPerDeg);
  std::vector<GeoPoint> route;
  for (int i = 0; i < 50; ++i) {
    auto fix = std::make_unique<FixRecord>();
    fix->SetKey("f.W" + std::to_string(i));
    fix->position = DestinationPoint(origin.lat, origin.lon, i * 5.0 / kNmPerRad, 90.0 * kRadPerDeg);
    route.push_back(fix->position);
    db.AddNav(std::move(fix), false);
  }
  std::vector<GeoPoint> path;
  // Positions run from 0.25 to 244.75 nm in 0.5 nm steps, ending just short of the last fix at 245
  // nm. Bearing 89 against the fixes' 90 opens a gap of about 4 nm by the end, so the cross-track
  // value changes along the way.
  for (int i = 0; i < 490; ++i)
    path.push_back(DestinationPoint(origin.lat, origin.lon, (i * 0.5 + 0.25) / kNmPerRad, 89.0 * kRadPerDeg));

  NullHost host;
  ManualTickClock clock(1);
  {
    CKestraDoc doc(host, settings, clock, std::string(), std::filesystem::temp_directory_path().string());
    doc.SetDatabase(&db);
    for (int i = 0; i < 50; ++i) doc.AppendToPlan("f.W" + std::to_string(i));
    doc.SetSimulator(true);
    doc.Sim().headingMag = Simulator::kNoHeading;  // placed, not dead-reckoned
    doc.Sim().trackMag = 90.0;
    size_t i = 0;
    for (auto _ : state) {
      // After 490 ticks the index wraps and the aircraft jumps back to the start of the route.
      doc.Sim().position = path[i++ % path.size()];
      clock.Advance(500);
      doc.UpdateNavigation();
      benchmark::DoNotOptimize(doc.Outputs().crossTrackNm);
    }
  }
  }  // the settings store writes its profile when it goes
  // Must stay after the block: removed any earlier, the profile would be written again by the
  // store.
  std::filesystem::remove(profile);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_UpdateNavigation50Waypoints);

}  // namespace
}  // namespace kestra
