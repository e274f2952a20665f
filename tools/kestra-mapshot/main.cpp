// kestra-mapshot: renders one moving-map page from generated demo data into a PNG, so that the
// map's drawing can be looked at without a receiver or the application.
#include <QGuiApplication>
#include <QImage>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "display/common/TextColours.h"
#include "display/map/FrameArea.h"
#include "display/map/MapFrame.h"
#include "display/map/StillMapDocument.h"
#include "display/map/MapText.h"
#include "display/map/PngFile.h"
#include "display/map/WorkerPool.h"
#include "core/Numbers.h"
#include "navdb/NavDatabase.h"
#include "navdb/airspace/AirspaceFinder.h"
#include "navdb/loading/FolderLoad.h"
#include "navdb/AirportRecord.h"
#include "navdb/FixRecord.h"
#include "navdb/NdbRecord.h"
#include "navdb/VorRecord.h"
#include "platform/AtomicFile.h"
#include "terrain/MapWriter.h"
#include "terrain/StringReportSink.h"

using namespace kestra;

namespace {

// GeoPoint takes radians; the demo's positions are written in degrees and go through here.
GeoPoint Deg(double lat, double lon) { return GeoPoint(lat * kRadPerDeg, lon * kRadPerDeg); }

// The generated demo: a plan of two legs and a short track.
class DemoDocument : public StillMapDocument {
 public:
  // The aircraft stands at the middle point of the plan, where the first leg ends and the second
  // begins.
  DemoDocument() { position = Deg(45.0, 7.0); }
  std::vector<std::vector<float>> LegPolylines() const override {
    std::vector<std::vector<float>> legs;
    GeoPoint pts[] = {Deg(44.75, 6.75), Deg(45.0, 7.0), Deg(45.25, 7.35)};
    for (int i = 0; i < 2; ++i) {
      // Each leg is a flat list of x, y pairs, longitude before latitude and in radians, the
      // reverse of the argument order of Deg.
      legs.push_back({float(pts[i].lon), float(pts[i].lat), float(pts[i + 1].lon), float(pts[i + 1].lat)});
    }
    return legs;
  }
  // LegStart and ActivePosition are the two ends of the second leg, so they must change together
  // with the points in LegPolylines.
  GeoPoint LegStart() const override { return Deg(45.0, 7.0); }
  GeoPoint ActivePosition() const override { return Deg(45.25, 7.35); }
  // These keys must match those ShotOfDemo gives its records, or no navaid or airport of the demo
  // would count as part of the plan.
  bool IsInPlan(const std::string& key) const override { return key == "a.LIMA" || key == "v.TOR"; }
  std::string SelectedKey() const override { return "a.LIMA"; }
  std::vector<GeoPoint> TrackPointsSince() override {
    std::vector<GeoPoint> track;
    // Hands out the track once and an empty list on later calls, as the name's "since" implies: a
    // caller that adds the points to those it already has gets no duplicates.
    if (trackGiven) return track;
    trackGiven = true;
    // 21 points from 44.85, 6.85 up to latitude 45.0, with a sideways wave of at most 0.01 degree.
    // The last one falls at about 45.0, 7.009, close to the aircraft.
    for (int i = 0; i <= 20; ++i) track.push_back(Deg(44.85 + 0.15 * i / 20, 6.85 + 0.15 * i / 20 + 0.01 * std::sin(i)));
    return track;
  }

  bool trackGiven = false;
};

// Makes a feature with a single ring or line. The height is given for the terrain cells and the
// label for named features; the defaults suit the rest.
MapFeatureData Feature(int cls, std::vector<LonLat> ring, int elevation = 0, std::string label = {}) {
  MapFeatureData f;
  f.featureClass = cls;
  f.rings = {std::move(ring)};
  f.elevationFt = elevation;
  f.label = std::move(label);
  return f;
}

// Takes west, south, east, north, whereas MapArea takes west, east, south, north. The first corner
// is repeated at the end to close the ring.
std::vector<LonLat> Box(double w, double s, double e, double n) { return {{w, s}, {e, s}, {e, n}, {w, n}, {w, s}}; }

std::vector<LonLat> Blob(double cx, double cy, double rx, double ry, int n) {
  std::vector<LonLat> pts;
  for (int i = 0; i <= n; ++i) {
    // Using i % n makes the last point repeat the first exactly; computing the sine of a full turn
    // instead could leave a tiny gap. The wobble varies the radius between 0.85 and 1.15 times its
    // size, with three bulges around the ring.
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
      // A bell-shaped mountain centred on 44.6 north, 6.5 east, with a ripple along the longitude.
      // The cell at the centre (i = 10, j = 12) gets 6000 + 300 * sin(58.5), about 6278 ft. Cells
      // at 600 ft or less are left out, so lower ground shows only as land.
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
  // maxElevation needs one value for each cell of this 2 x 2 grid. The values are typed in rather
  // than computed, so a change to the terrain formula above has to be carried over by hand.
  s.gridColumns = 2;
  s.gridRows = 2;
  s.maxElevation = {6300, 1200, 1500, 900};
  return s;
}

constexpr const char* kUsage =
    "usage: kestra-mapshot --contrast\n"
    "       kestra-mapshot OUT.png [--range NM] [--track DEG] [--size WxH] [--labels FILE.csv]\n"
    "       kestra-mapshot OUT.png --folders PATH --centre LAT LON [--range NM] [--track DEG]\n"
    "                      [--size WxH] [--repeat N] [--labels FILE.csv]\n"
    "  Renders one moving-map page into a PNG: from generated demo data, or with --folders from\n"
    "  the databases and base maps of those \";\"-separated folders, loaded as Kestra loads them,\n"
    "  around LAT LON (degrees). The page turns with the track (default 0). --repeat N builds the\n"
    "  frame and renders the page N more times and prints, last, the median wall times:\n"
    "  \"frame build median X ms, page render median Y ms\" (after one warm-up); a page render is\n"
    "  one more page from the frame already built, as the moving map draws it between frames.\n"
    "  --contrast prints the contrast ratio of every text colour and what lies behind it, in\n"
    "  the day and the night scheme (4.5:1 reads at a glance).\n"
    "  --labels writes every label drawn on the page, one line each: text,kind,x0,y0,x1,y1 in\n"
    "  page pixels (x1 and y1 are the first column and row past the label's box).\n"
    "  Defaults: --range 15 (demo) or 25 (folders), --size 800x600.\n";

// Returns 2, so that main can end with "return Usage(...)".
int Usage(const std::string& problem) {
  if (!problem.empty()) std::fprintf(stderr, "kestra-mapshot: %s\n", problem.c_str());
  std::fputs(kUsage, stderr);
  return 2;
}

struct ShotOptions {
  std::string out;
  std::string folders;
  std::string labels;
  bool centreGiven = false;
  double latDeg = 0, lonDeg = 0;
  int range = 0;  // 0: the default of the mode
  int track = 0;
  int width = 800, height = 600;
  int repeat = 0;
};

// Needs at least one character converted and none left over, so an empty text and "15nm" both
// fail. Infinity and NaN, which strtod accepts, are refused as well.
bool Number(const char* text, double& value) {
  char* end = nullptr;
  value = std::strtod(text, &end);
  return end != text && *end == '\0' && std::isfinite(value);
}

// The limit of one million keeps the value well within int before the cast. "90.0" passes as 90,
// while "90.5" is refused.
bool Whole(const char* text, int& value) {
  double v;
  if (!Number(text, v) || v != std::floor(v) || std::fabs(v) > 1e6) return false;
  value = static_cast<int>(v);
  return true;
}

// Returns the problem as text, or an empty string when o is complete and usable. The picture name
// must come first, so an option in its place is reported at once.
std::string ParseShotOptions(int argc, char** argv, ShotOptions& o) {
  if (argc < 2 || argv[1][0] == '-') return "the first argument is the picture to write";
  o.out = argv[1];
  for (int i = 2; i < argc; ++i) {
    const std::string arg = argv[i];
    // True when n more words follow the option. Where it fails, the option falls through to the
    // last branch, whose message therefore says "unknown or incomplete".
    auto need = [&](int n) { return i + n < argc; };
    if (arg == "--range" && need(1)) {
      if (!Whole(argv[++i], o.range) || o.range <= 0) return "--range takes whole nautical miles above 0";
    } else if (arg == "--track" && need(1)) {
      if (!Whole(argv[++i], o.track)) return "--track takes whole degrees";
    } else if (arg == "--size" && need(1)) {
      if (std::sscanf(argv[++i], "%dx%d", &o.width, &o.height) != 2 || o.width <= 0 || o.height <= 0 ||
          o.width > 8000 || o.height > 8000)
        return "--size takes WIDTHxHEIGHT in pixels, at most 8000 each";
    } else if (arg == "--folders" && need(1)) {
      o.folders = argv[++i];
    } else if (arg == "--labels" && need(1)) {
      o.labels = argv[++i];
    } else if (arg == "--centre" && need(2)) {
      // Both words are taken by position, so a southern latitude such as -33.9 is read as a number
      // and not as an option.
      if (!Number(argv[i + 1], o.latDeg) || !Number(argv[i + 2], o.lonDeg) || std::fabs(o.latDeg) > 90 ||
          std::fabs(o.lonDeg) > 180)
        return "--centre takes a latitude and a longitude in degrees";
      o.centreGiven = true;
      i += 2;
    } else if (arg == "--repeat" && need(1)) {
      if (!Whole(argv[++i], o.repeat) || o.repeat < 1 || o.repeat > 10000) return "--repeat takes 1 to 10000";
    } else {
      return "unknown or incomplete argument '" + arg + "'";
    }
  }
  if (!o.folders.empty() && !o.centreGiven) return "--folders needs --centre LAT LON";
  if (o.folders.empty() && (o.centreGiven || o.repeat)) return "--centre and --repeat go with --folders";
  // A range of 0 can only mean that --range was not given, because the option itself refuses 0 and
  // below. The default depends on the mode and so has to wait until --folders has been seen.
  if (o.range == 0) o.range = o.folders.empty() ? 15 : 25;
  // Whole lets negative and large turns through; folding by 360 makes -90 and 270 the same track.
  o.track = static_cast<int>(PositiveModulo(o.track, 360.0));
  return {};
}

// Sorts its own copy, so the caller's order is untouched. An even count averages the two middle
// values: 1, 2, 3, 10 gives 2.5. The list must not be empty; ShotOfFolders calls this only after
// at least one repeat.
double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Builds the frame of the view and renders its page: the page, and the two wall times in ms.
struct Shot {
  // Has to be kept along with page, which is a plain pointer obtained from this frame's Render.
  // SaveLabels also reads the drawn labels from it.
  std::unique_ptr<MapFrame> frame;
  const QImage* page = nullptr;
  double buildMs = 0, renderMs = 0;
};

// Builds a new frame on each call, so repeated calls measure the full build again. The clock must
// be the one that sources.clock points to, since it is advanced here between the two renders. Only
// the second render is timed.
Shot TakeShot(const MapSources& sources, ManualTickClock& clock, const GeoPoint& position, const ShotOptions& o,
              int centreY) {
  using Clock = std::chrono::steady_clock;
  Shot shot;
  FrameRequest request;
  request.position = position;
  request.rotationDeg = o.track;
  // Rotation and track get the same angle, here and in the render arguments, which is what makes
  // the page track-up.
  request.trackDeg = o.track;
  request.centreY = centreY;
  request.rangeNm = o.range;
  request.page = {o.width, o.height, o.width / 2, centreY};
  auto started = Clock::now();
  shot.frame = std::make_unique<MapFrame>(position, ComputeFrameArea(request, request.page), centreY, o.range, sources);
  shot.frame->Build(0x7FE07FE, o.width, [](int) {});
  auto built = Clock::now();
  RenderArgs args;
  args.position = position;
  args.rotationDeg = o.track;
  args.trackDeg = o.track;
  args.trackUp = true;
  args.page = request.page;
  // The first page is drawn in full and is not part of renderMs. Its time would otherwise mix the
  // cost of a fresh frame into the figure for one more page.
  args.forceRedraw = true;
  IntPoint at;
  int flags = 0;
  shot.page = shot.frame->Render(args, at, flags);
  // The next page of the same frame, past the frame's page cache.
  clock.Advance(100);
  // Timed without a forced redraw, because the figure should show what a normal page costs once
  // the frame exists. The page returned here replaces the first one and is the picture that gets
  // saved.
  args.forceRedraw = false;
  auto again = Clock::now();
  shot.page = shot.frame->Render(args, at, flags);
  auto rendered = Clock::now();
  shot.buildMs = std::chrono::duration<double, std::milli>(built - started).count();
  shot.renderMs = std::chrono::duration<double, std::milli>(rendered - again).count();
  return shot;
}

// A CSV field: quoted when it holds a comma, a quote or a line break.
std::string CsvField(const std::string& text) {
  // Plain text goes out unchanged. Otherwise the field is wrapped in quotes and each inner quote
  // doubled: A "B" becomes "A ""B""".
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string quoted = "\"";
  for (char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

// Collects the whole table first and writes it in one step, so a failed write is reported once.
// Reads the labels of the frame's latest render, so it must run after TakeShot.
bool SaveLabels(const MapFrame& frame, const std::string& out) {
  std::string csv = "text,kind,x0,y0,x1,y1\n";
  for (const DrawnMapLabel& l : frame.LastLabels()) {
    csv += CsvField(MapText(l.text).toUtf8().toStdString()) + "," + std::string(KindName(l.kind)) + "," +
           std::to_string(l.box.left) + "," + std::to_string(l.box.top) + "," + std::to_string(l.box.right) + "," +
           std::to_string(l.box.bottom) + "\n";
  }
  std::error_code why;
  if (WriteFileAtomically(out, csv, why)) return true;
  std::fprintf(stderr, "kestra-mapshot: %s\n", FileErrorText("write", out, why).c_str());
  return false;
}

// Writes the picture first and the labels only if a file was named for them; a failed picture
// means no label file. The message has been printed when this returns false, and the callers just
// return 1.
bool Save(const Shot& shot, const ShotOptions& o) {
  std::string error;
  if (!shot.page || !WritePngFile(*shot.page, o.out, error)) {
    std::fprintf(stderr, "kestra-mapshot: %s\n",
                 shot.page ? error.c_str() : ("Cannot write " + o.out + ": no picture").c_str());
    return false;
  }
  return o.labels.empty() || SaveLabels(*shot.frame, o.labels);
}

// Missing base maps lead to a warning and not to an exit, since the navigation data can still be
// drawn on its own.
int ShotOfFolders(const ShotOptions& o) {
  NavDatabase database;
  // The databases and base maps of the folders given, not the default data folders'.
  LoadFoldersQuietly(database, o.folders);
  if (database.BaseMap().FileCount() == 0)
    std::fprintf(stderr, "kestra-mapshot: no base-map files in %s; the page has no base map\n", o.folders.c_str());

  StillMapDocument document;
  document.position = Deg(o.latDeg, o.lonDeg);
  ColorTable colours;
  AirspaceFinder airspace(database.BinarySet());
  // Holds plain pointers to the locals around it, so the document, colours, database, airspace
  // finder and clock must live until the last shot is taken.
  MapSources sources;
  sources.document = &document;
  sources.colours = &colours;
  sources.baseMap = &database.BaseMap();
  sources.database = &database;
  sources.airspace = &airspace;
  // The frames and pages are drawn on every core the program may use, as in Kestra.
  sources.workers = std::make_shared<WorkerPool>(WorkerPool::ThreadsForThisProcess());
  // The track-up pages put the aircraft 30 pixels below the middle.
  const int centreY = o.height / 2 + 30;

  ManualTickClock clock;
  sources.clock = &clock;
  Shot shot = TakeShot(sources, clock, document.position, o, centreY);
  // Saves before the repeats, so the picture and labels come from the first shot and the timing
  // runs cannot affect them.
  if (!Save(shot, o)) return 1;
  std::printf("%s: %dx%d, range %d nm, track %d, centre %.4f %.4f\n", o.out.c_str(), o.width, o.height, o.range,
              o.track, o.latDeg, o.lonDeg);
  if (o.repeat > 0) {
    // The first shot is left out of both lists: it serves as the warm-up that the usage text
    // mentions.
    std::vector<double> builds, renders;
    for (int i = 0; i < o.repeat; ++i) {
      Shot again = TakeShot(sources, clock, document.position, o, centreY);
      builds.push_back(again.buildMs);
      renders.push_back(again.renderMs);
    }
    std::printf("frame build median %.2f ms, page render median %.2f ms\n", Median(builds), Median(renders));
  }
  return 0;
}

// Sends the demo terrain through real files: DemoSheet is written as a map, and the base-map set
// then reads it back. The picture thus exercises the map writer and reader as well as the drawing.
int ShotOfDemo(const ShotOptions& o) {
  // The process number in the name keeps two runs at the same time from using, or deleting, each
  // other's folder.
  std::string folder = (std::filesystem::temp_directory_path() / ("kestra-mapshot-" + std::to_string(::getpid()))).string();
  std::filesystem::create_directories(folder);
  std::string error;
  BaseMapSet set;
  StringReportSink report;
  // The map is added only if writing it worked, so error holds the message of whichever step
  // failed.
  bool loaded = WriteMapFiles(folder + "/demo.map", DemoSheet(), error) && set.Add(folder + "/demo.map", report, error);
  if (!loaded) {
    std::fprintf(stderr, "kestra-mapshot: %s\n", error.c_str());
    std::filesystem::remove_all(folder);
    return 1;
  }

  NavDatabase database;
  // Sets key and position before handing the record over, because the database takes ownership
  // with the move and r is empty afterwards. Fields particular to one record type, such as usage,
  // must be set before calling this.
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
  // Lies at the end of the demo's second leg and is also the selected key in DemoDocument, so its
  // position has to agree with ActivePosition.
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

  ManualTickClock clock;
  sources.clock = &clock;
  // Puts the aircraft two thirds of the way down the page, at row 400 of 600, which leaves more
  // room ahead of it than behind.
  Shot shot = TakeShot(sources, clock, document.position, o, o.height * 2 / 3);
  // Only now may the folder go: the frame was built from the map file in it. Removing it before
  // Save also means that a failed save leaves no temporary files behind.
  std::filesystem::remove_all(folder);
  if (!Save(shot, o)) return 1;
  std::printf("%s: %dx%d, range %d nm, track %d\n", o.out.c_str(), o.width, o.height, o.range, o.track);
  return 0;
}

}  // namespace

// The text colour pairs of the built-in day and night schemes with their contrast ratios.
int PrintContrast() {
  ColorTable day, night;
  night.Load(ColorTable::kNightSelector, "");
  const std::vector<TextContrast> d = TextContrasts(*day.Snapshot()), n = TextContrasts(*night.Snapshot());
  auto rgb = [](const RgbColor& c) {
    char text[16];
    std::snprintf(text, sizeof text, "%02X%02X%02X", c.red, c.green, c.blue);
    return std::string(text);
  };
  // Indexed by the pair's backing value, so the order of these words must follow the order of that
  // enumeration.
  const char* how[] = {"box", "halo", "text on"};
  std::printf("%-36s %-20s %-7s %-22s %13s %15s\n", "text", "colour", "behind", "of", "day", "night");
  // Walks both lists with one index and takes the names from the day list, which relies on
  // TextContrasts giving the same pairs in the same order for either table.
  for (size_t i = 0; i < d.size(); ++i) {
    const TextColourPair& p = *d[i].pair;
    std::printf("%-36s %-20s %-7s %-22s %5.2f %s/%s %5.2f %s/%s\n", p.where, p.textKey, how[p.backing], p.backingKey,
                d[i].ratio, rgb(d[i].text).c_str(), rgb(d[i].backing).c_str(), n[i].ratio, rgb(n[i].text).c_str(),
                rgb(n[i].backing).c_str());
  }
  return 0;
}

int main(int argc, char** argv) {
  if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  // Help and contrast are answered before the Qt application is created, since neither of them
  // draws.
  if (argc == 2 && std::strcmp(argv[1], "--contrast") == 0) return PrintContrast();
  ShotOptions options;
  // The options are read before QGuiApplication sees argv, because Qt removes the arguments it
  // recognises as its own. ShotOptions keeps copies, so later changes to argv do not matter.
  if (std::string problem = ParseShotOptions(argc, argv, options); !problem.empty()) return Usage(problem);
  // Must come before the application object, which picks its platform plugin while it is
  // constructed. "offscreen" lets the tool run without a display; a platform already set in the
  // environment is kept.
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  QGuiApplication app(argc, argv);
  return options.folders.empty() ? ShotOfDemo(options) : ShotOfFolders(options);
}
