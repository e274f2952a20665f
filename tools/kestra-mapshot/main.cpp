// kestra-mapshot: renders one moving-map page from generated demo data into a PNG, so that the
// map's drawing can be looked at without a receiver or the application.
#include <QGuiApplication>
#include <QImage>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "display/map/FrameArea.h"
#include "display/map/MapFrame.h"
#include "navdb/AirportRecord.h"
#include "navdb/FixRecord.h"
#include "navdb/NdbRecord.h"
#include "navdb/VorRecord.h"
#include "terrain/MapWriter.h"
#include "terrain/StringReportSink.h"

using namespace kestra;

namespace {

GeoPoint Deg(double lat, double lon) { return GeoPoint(lat * kRadPerDeg, lon * kRadPerDeg); }

class DemoDocument : public MapDocument {
 public:
  GeoPoint CurrentPosition() const override { return position; }
  double GroundSpeed() const override { return 110; }
  int Altitude() const override { return 4500; }
  bool EditMode() const override { return false; }
  const DocumentOptions& Options() const override { return options; }
  uint32_t PlanVersion() const override { return 1; }
  std::vector<std::vector<float>> LegPolylines() const override {
    std::vector<std::vector<float>> legs;
    GeoPoint pts[] = {Deg(44.75, 6.75), Deg(45.0, 7.0), Deg(45.25, 7.35)};
    for (int i = 0; i < 2; ++i) {
      legs.push_back({float(pts[i].lon), float(pts[i].lat), float(pts[i + 1].lon), float(pts[i + 1].lat)});
    }
    return legs;
  }
  GeoPoint LegStart() const override { return Deg(45.0, 7.0); }
  GeoPoint ObsLineEnd() const override { return {}; }
  GeoPoint ActivePosition() const override { return Deg(45.25, 7.35); }
  bool IsInPlan(const std::string& key) const override { return key == "a.LIMA" || key == "v.TOR"; }
  std::vector<std::unique_ptr<NavRecord>> PlanWaypoints() const override { return {}; }
  std::vector<std::unique_ptr<NavRecord>> AdditionalWaypoints() const override { return {}; }
  std::string SelectedKey() const override { return "a.LIMA"; }
  std::unique_ptr<NavRecord> LookupRecord(const std::string&) const override { return nullptr; }
  std::unique_ptr<AirportDetails> AirportDetailsFor(const std::string&) const override { return nullptr; }
  char IcaoLetter() const override { return 'K'; }
  bool ApproachCourse(GeoPoint&, GeoPoint&) const override { return false; }
  GeoPoint ApproachRunwayEnd() const override { return {}; }
  std::vector<GeoPoint> TrackPointsSince() override {
    std::vector<GeoPoint> track;
    if (trackGiven) return track;
    trackGiven = true;
    for (int i = 0; i <= 20; ++i) track.push_back(Deg(44.85 + 0.15 * i / 20, 6.85 + 0.15 * i / 20 + 0.01 * std::sin(i)));
    return track;
  }
  void SetMagVarDatabase(double) override {}

  GeoPoint position = Deg(45.0, 7.0);
  DocumentOptions options;
  bool trackGiven = false;
};

MapFeatureData Feature(int cls, std::vector<LonLat> ring, int elevation = 0, std::string label = {}) {
  MapFeatureData f;
  f.featureClass = cls;
  f.rings = {std::move(ring)};
  f.elevationFt = elevation;
  f.label = std::move(label);
  return f;
}

std::vector<LonLat> Box(double w, double s, double e, double n) { return {{w, s}, {e, s}, {e, n}, {w, n}, {w, s}}; }

std::vector<LonLat> Blob(double cx, double cy, double rx, double ry, int n) {
  std::vector<LonLat> pts;
  for (int i = 0; i <= n; ++i) {
    double a = 2 * kPi * (i % n) / n, wobble = 1 + 0.15 * std::sin(3 * a);
    pts.push_back({cx + rx * wobble * std::cos(a), cy + ry * wobble * std::sin(a)});
  }
  return pts;
}

// Terrain rising to the south-west, a lake, a river, roads, a railway and towns.
MapSheetData DemoSheet() {
  MapSheetData s;
  s.region = MapArea{6, 8, 44, 46};
  s.features.push_back(Feature(14, Box(6, 44, 8, 46)));
  for (int i = 0; i < 40; ++i) {
    for (int j = 0; j < 40; ++j) {
      double w = 6 + i * 0.05, so = 44 + j * 0.05;
      double h = 6000 * std::exp(-((w - 6.5) * (w - 6.5) + (so - 44.6) * (so - 44.6)) * 3) + 300 * std::sin(w * 9);
      if (h > 600) s.features.push_back(Feature(4, Box(w, so, w + 0.05, so + 0.05), int(h)));
    }
  }
  s.features.push_back(Feature(1, Blob(7.2, 44.85, 0.08, 0.04, 24), 0, "Lago Blu"));
  std::vector<LonLat> river;
  for (int i = 0; i <= 40; ++i) river.push_back({6.2 + i * 0.04, 45.2 - 0.3 * std::sin(i * 0.15)});
  s.features.push_back(Feature(7, river, 0, "Dora"));
  s.features.push_back(Feature(2, {{6.3, 44.6}, {6.8, 44.9}, {7.1, 45.05}, {7.6, 45.3}}, 0, "A32|E70"));
  s.features.push_back(Feature(3, {{6.9, 44.6}, {6.95, 45.0}, {7.05, 45.4}}));
  s.features.push_back(Feature(6, {{6.4, 45.1}, {7.0, 44.95}, {7.7, 44.8}}));
  s.features.push_back(Feature(5, Blob(7.05, 45.07, 0.04, 0.025, 16), 0, "Torino"));
  s.features.push_back(Feature(5, Blob(6.8, 44.95, 0.02, 0.015, 16)));
  s.gridColumns = 2;
  s.gridRows = 2;
  s.maxElevation = {6300, 1200, 1500, 900};
  return s;
}

int Usage() {
  std::fprintf(stderr,
               "usage: kestra-mapshot OUT.png [--range NM] [--track DEG] [--size WxH]\n"
               "Renders a moving-map page from generated demo data into a PNG.\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argv[1][0] == '-') return Usage();
  std::string out = argv[1];
  int range = 15, track = 0, width = 800, height = 600;
  for (int i = 2; i < argc; ++i) {
    auto value = [&](const char* name) -> const char* {
      if (std::strcmp(argv[i], name) != 0 || i + 1 >= argc) return nullptr;
      return argv[++i];
    };
    if (const char* v = value("--range")) range = std::atoi(v);
    else if (const char* v2 = value("--track")) track = std::atoi(v2);
    else if (const char* v3 = value("--size")) {
      if (std::sscanf(v3, "%dx%d", &width, &height) != 2) return Usage();
    } else return Usage();
  }
  if (range <= 0 || width <= 0 || height <= 0 || width > 8000 || height > 8000) return Usage();

  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  QGuiApplication app(argc, argv);

  std::string folder = (std::filesystem::temp_directory_path() / ("kestra-mapshot-" + std::to_string(::getpid()))).string();
  std::filesystem::create_directories(folder);
  std::string error;
  BaseMapSet set;
  StringReportSink report;
  bool loaded = WriteMapFiles(folder + "/demo.map", DemoSheet(), error) && set.Add(folder + "/demo.map", report, error);
  if (!loaded) {
    std::fprintf(stderr, "kestra-mapshot: %s\n", error.c_str());
    std::filesystem::remove_all(folder);
    return 1;
  }

  NavDatabase database;
  auto add = [&](std::unique_ptr<NavRecord> r, const char* key, double lat, double lon) {
    r->SetKey(key);
    r->position = Deg(lat, lon);
    database.AddNav(std::move(r), false);
  };
  auto vor = std::make_unique<VorRecord>();
  vor->usage = kUsageLow;
  add(std::move(vor), "v.TOR", 45.12, 7.25);
  auto ndb = std::make_unique<NdbRecord>();
  ndb->usage = kUsageLow;
  add(std::move(ndb), "n.CAS", 44.9, 7.15);
  add(std::make_unique<AirportRecord>(), "a.LIMA", 45.25, 7.35);
  add(std::make_unique<AirportRecord>(), "a.LIMF", 45.2, 7.65);
  auto fix = std::make_unique<FixRecord>();
  fix->usage = kUsageLow;
  add(std::move(fix), "f.ROLUN", 44.85, 6.8);
  database.AddNavIndexed(ObstacleRecord{0, Deg(44.95, 6.95), 4300, 250});

  DemoDocument document;
  document.options.rotateNavaids = false;
  document.options.viewMask = 15;
  ColorTable colours;
  MapSources sources;
  sources.document = &document;
  sources.colours = &colours;
  sources.baseMap = &set;
  sources.database = &database;

  FrameRequest request;
  request.position = document.position;
  request.rotationDeg = track;
  request.trackDeg = track;
  request.centreY = height * 2 / 3;
  request.rangeNm = range;
  request.page = {width, height, width / 2, height * 2 / 3};
  MapFrame frame(request.position, ComputeFrameArea(request, request.page), request.centreY, range, sources);
  frame.Build(0x7FE07FE, width, [](int) {});
  RenderArgs args;
  args.position = document.position;
  args.rotationDeg = track;
  args.trackDeg = track;
  args.page = request.page;
  IntPoint at;
  int flags = 0;
  const QImage* page = frame.Render(args, at, flags);
  std::filesystem::remove_all(folder);
  if (!page || !page->save(QString::fromStdString(out), "PNG")) {
    std::fprintf(stderr, "kestra-mapshot: cannot write %s\n", out.c_str());
    return 1;
  }
  std::printf("%s: %dx%d, range %d nm, track %d\n", out.c_str(), width, height, range, track);
  return 0;
}
