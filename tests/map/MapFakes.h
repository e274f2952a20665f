#pragma once
#include <QColor>
#include <QImage>
#include <atomic>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "navdb/airspace/AirspaceFinder.h"
#include "display/map/MapCallbacks.h"
#include "display/map/MapDocument.h"
#include "display/common/ColorTable.h"
#include "display/common/MapPalette.h"
#include "display/map/MapSources.h"
#include "navdb/AirportRecord.h"
#include "navdb/NavDatabase.h"
#include "navdb/FixRecord.h"
#include "navdb/NdbRecord.h"
#include "navdb/VorRecord.h"
#include "platform/Clock.h"
#include "support/TempFolder.h"
#include "terrain/BaseMapSet.h"
#include "terrain/MapWriter.h"
#include "terrain/StringReportSink.h"

namespace kestra::test {

inline GeoPoint Deg(double lat, double lon) { return GeoPoint(lat * kRadPerDeg, lon * kRadPerDeg); }

// A document with a plan, a track and a selection set by the test.
class FakeDocument : public MapDocument {
 public:
  GeoPoint CurrentPosition() const override { return position; }
  double GroundSpeed() const override { return groundSpeed; }
  int Altitude() const override { return altitude; }
  bool EditMode() const override { return editMode; }
  const DocumentOptions& Options() const override { return options; }
  uint32_t PlanVersion() const override { return planVersion; }
  std::vector<std::vector<float>> LegPolylines() const override { return legs; }
  GeoPoint LegStart() const override { return legStart; }
  GeoPoint ObsLineEnd() const override { return GeoPoint(); }
  GeoPoint ActivePosition() const override { return active; }
  bool IsInPlan(const std::string& key) const override { return planKeys.count(key) != 0; }
  std::vector<std::unique_ptr<NavRecord>> PlanWaypoints() const override { return {}; }
  std::vector<std::unique_ptr<NavRecord>> AdditionalWaypoints() const override { return {}; }
  std::string SelectedKey() const override { return selected; }
  std::unique_ptr<NavRecord> LookupRecord(const std::string& key) const override {
    auto it = records.find(key);
    return it == records.end() ? nullptr : it->second->Clone();
  }
  std::unique_ptr<AirportDetails> AirportDetailsFor(const std::string& id) const override {
    auto it = details.find(id);
    return it == details.end() ? nullptr : std::make_unique<AirportDetails>(it->second);
  }
  char IcaoLetter() const override { return 'K'; }
  bool ApproachCourse(GeoPoint&, GeoPoint&) const override { return false; }
  GeoPoint ApproachRunwayEnd() const override { return GeoPoint(); }
  std::vector<GeoPoint> TrackPointsSince() override { return std::exchange(newTrack, {}); }
  void SetMagVarDatabase(double v) override { magVar = v; }

  GeoPoint position = Deg(45, 7);
  double groundSpeed = 120;
  int altitude = 5000;
  bool editMode = false;
  DocumentOptions options;
  uint32_t planVersion = 1;
  std::vector<std::vector<float>> legs;
  GeoPoint legStart, active;
  std::set<std::string> planKeys;
  std::string selected;
  std::map<std::string, std::unique_ptr<NavRecord>> records;
  std::map<std::string, AirportDetails> details;
  std::vector<GeoPoint> newTrack;
  std::atomic<double> magVar{kNoAngle};
};

// The hand-stepped clock, which the engine's threads may read meanwhile.
using SharedManualClock = ManualTickClock;

class FakeCallbacks : public MapCallbacks {
 public:
  void Invalidate() override { ++invalidated; }
  void Tapped(const MapTap& tap) override {
    std::lock_guard lock(mutex);
    taps.push_back(tap);
  }
  int MapMask() const override { return mapMask; }

  std::atomic<int> invalidated{0};
  std::atomic<int> mapMask{0x7FE07FE};
  std::mutex mutex;
  std::vector<MapTap> taps;
};

// Airspaces given by the test. With `hold` set, the build waits inside Find until the test
// opens the gate, so the test can look at the engine between stage 1 and the base map.
class FakeAirspace : public AirspaceOutlineSource {
 public:
  std::vector<AirspaceOutline> Find(const AreaBox&, double, const std::atomic<bool>*) const override {
    std::unique_lock lock(mutex);
    ++entered;
    changed.notify_all();
    changed.wait(lock, [&] { return !hold; });
    return outlines;
  }
  void WaitEntered(int count) {
    std::unique_lock lock(mutex);
    changed.wait(lock, [&] { return entered >= count; });
  }
  void Open() {
    std::lock_guard lock(mutex);
    hold = false;
    changed.notify_all();
  }
  // A closed outline through the corners of a box (degrees), with its record's box.
  static AirspaceOutline Box(int kind, int classOrType, int lowerFt, int upperFt, double north, double west,
                             double south, double east) {
    AirspaceOutline a;
    a.record.kind = kind;
    a.record.classOrType = classOrType;
    a.record.lower = lowerFt;
    a.record.upper = upperFt;
    a.record.boxCorner1 = Deg(north, west);
    a.record.boxCorner2 = Deg(south, east);
    a.parts = {{Deg(north, west), Deg(north, east), Deg(south, east), Deg(south, west), Deg(north, west)}};
    return a;
  }
  std::vector<AirspaceOutline> outlines;
  mutable std::mutex mutex;
  mutable std::condition_variable changed;
  bool hold = false;
  mutable int entered = 0;
};

template <typename R>
std::unique_ptr<R> Record(const std::string& key, GeoPoint at) {
  auto r = std::make_unique<R>();
  r->SetKey(key);
  r->position = at;
  return r;
}

inline std::vector<LonLat> Box(double west, double south, double east, double north) {
  return {{west, south}, {east, south}, {east, north}, {west, north}, {west, south}};
}

inline MapFeatureData Feature(int cls, std::vector<LonLat> ring, int elevation = 0, std::string label = {}) {
  MapFeatureData f;
  f.featureClass = cls;
  f.rings = {std::move(ring)};
  f.elevationFt = elevation;
  f.label = std::move(label);
  return f;
}

// Two degrees square around 45N 7E: land, a lake west of the centre, a road running north-south
// east of it, elevation bands of 3000 ft (south-west) and 6690 ft (south-east).
inline MapSheetData FixtureSheet() {
  MapSheetData s;
  s.region = MapArea{6, 8, 44, 46};
  s.features.push_back(Feature(14, Box(6, 44, 8, 46)));
  s.features.push_back(Feature(4, Box(6, 44, 7, 44.9), 3000));
  s.features.push_back(Feature(4, Box(7, 44, 8, 44.9), 6690));
  s.features.push_back(Feature(1, Box(6.8, 44.9, 6.9, 45.1), 0, "Lago"));
  s.features.push_back(Feature(2, {{7.1, 44.5}, {7.1, 45.5}}, 0, "A1|A2"));
  s.gridColumns = 2;
  s.gridRows = 2;
  s.maxElevation = {6690, 6690, 1000, 1000};
  return s;
}

// Writes the fixture and opens it as a base-map set.
inline bool LoadFixture(const TempFolder& folder, BaseMapSet& set) {
  std::string error;
  if (!WriteMapFiles(folder.File("alps.map"), FixtureSheet(), error)) return false;
  StringReportSink report;
  return set.Add(folder.File("alps.map"), report, error);
}

inline QColor Scheme(const ColorTable& t, const char* key) {
  RgbColor c = t.GetSchemeColor(key);
  return QColor(c.red, c.green, c.blue);
}

inline QColor At(const QImage& image, int x, int y) { return QColor(image.pixel(x, y)); }

// Whether any pixel of the rectangle has the colour.
inline bool AnyPixel(const QImage& image, QRect r, QColor colour) {
  r = r.intersected(image.rect());
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x)
      if (QColor(image.pixel(x, y)) == colour) return true;
  return false;
}

// The map's data sources of a test, wired together: a fake document and airspace, the colour
// table, an empty database and a clock of the test's choosing; LoadBaseMap() adds the fixture.
template <typename Clock>
class MapSourcesFixture {
 protected:
  explicit MapSourcesFixture(Tick start) : clock(start) {
    sources.document = &document;
    sources.colours = &colours;
    sources.database = &database;
    sources.airspace = &airspace;
    sources.clock = &clock;
  }
  bool LoadBaseMap() {
    if (!LoadFixture(folder, set)) return false;
    sources.baseMap = &set;
    return true;
  }

  TempFolder folder;
  BaseMapSet set;
  FakeDocument document;
  ColorTable colours;
  NavDatabase database;
  FakeAirspace airspace;
  Clock clock;
  MapSources sources;
};

}  // namespace kestra::test
