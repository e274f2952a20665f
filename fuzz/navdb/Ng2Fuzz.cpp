// Opens a hostile ".ng2" file and runs every look-up on it. The first input byte picks how the
// rest becomes a file: as it is; with a valid header and checksum put over it (so the fuzzer
// reaches the directories); or as byte patches of a small valid file (so it reaches rows,
// strings, tiles and the obstacle section).
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "navdb/BinaryDatabaseFile.h"
#include "navdb/BinaryDatabaseSet.h"
#include "navdb/CheckTransform.h"
#include "navdb/FixRecord.h"
#include "navdb/NgFormat.h"
#include "navdb/airspace/AirspaceAltitudeFilter.h"
#include "navdb/airspace/AirspaceLayer.h"
#include "navdb/VorRecord.h"
#include "navdb/writer/NavDbWriter.h"
#include "platform/Event.h"

namespace {

using namespace kestra;

GeoPoint Deg(double lat, double lon) { return GeoPoint(lat * kRadPerDeg, lon * kRadPerDeg); }

// Built on the first call and kept for the run; the patching mode works on a copy, so one input's
// patches never reach the next.
const std::string& BaseFile() {
  static const std::string base = [] {
    NavDbWriter w;
    w.header.date = 20261203;
    AirportRecord a;
    a.SetKey("a.KXYZ");
    a.position = Deg(40.5, -73.5);
    a.SetName("XYZ FIELD");
    a.airportId = "XYZ-ID";
    AirportDetails d;
    d.runways.resize(2);
    d.runways[0].highEndIdent = "27";
    d.frequencies.push_back(FrequencyRecord{27, "TWR", 118.3});
    w.AddAirport(a, &d);
    a.SetKey("a.ABC");
    // Close to 180 degrees, so that the search from 179 to -179 has an airport to find.
    a.position = Deg(10, 179.5);
    w.AddAirport(a, nullptr, true);
    VorRecord v;
    v.SetKey("v.XYZ");
    v.position = Deg(40.6, -73.4);
    v.frequency = 113.9f;
    v.SetName("XYZ VOR");
    w.AddNavaid(v);
    FixRecord f;
    f.SetKey("f.MERIT");
    f.position = Deg(41, -73);
    w.AddNavaid(f);
    w.AddAirway("V23", "XYZ MERIT");
    AirspaceInput s;
    s.id = 7;
    s.name = "CLASS B";
    s.comm = "!NEW YORK$";
    s.type = 0xB1;
    s.freqMHz = 125.35;
    s.south = 40, s.north = 41, s.west = -74, s.east = -73;
    // Latitude and longitude pairs in radians, unlike the bounds in degrees above: 0.7 is about
    // 40.1 degrees and -1.28 about -73.3. The second part is a single point, which makes no line.
    s.parts = {{0.7f, -1.28f, 0.71f, -1.27f, 0.705f, -1.275f}, {0.7f, -1.28f}};
    w.AddAirspace(s);
    s.id = 8;
    s.type = 0xF2;
    s.south = -17, s.north = -16, s.west = 179.5f, s.east = -179.5f;  // across 180 degrees
    s.parts = {{-0.29f, 3.13f, -0.29f, -3.13f}};
    w.AddAirspace(s);
    w.AddObstacle(ObstacleRecord{0, Deg(40.5, -73.25), 1200, 350});
    w.AddObstacle(ObstacleRecord{0, Deg(10, -179.9), 10, 20});
    // Matches FixHeader, which writes zero as the full checksum and renews only the quick one.
    w.header.fullChecksum = false;
    return w.Build();
  }();
  return base;
}

// Makes any bytes pass as a file with a proper header. Call it after the last change of content or
// length, since the quick checksum is computed from both. Short input is padded with zeros first,
// which also keeps the writes below inside the string.
void FixHeader(std::string& bytes) {
  if (bytes.size() < ng2::kHeaderSize) bytes.resize(ng2::kHeaderSize, '\0');
  std::memcpy(&bytes[0], "NavDb4.7\0\0", 10);
  auto* p = reinterpret_cast<uint8_t*>(bytes.data());
  ng2::WriteU32(p + ng2::kFullChecksumOffset, 0);
  ng2::WriteU32(p + ng2::kQuickChecksumOffset,
                ng2::QuickChecksum(p + ng2::kChecksummedFrom, uint32_t(bytes.size())));
}

class Visitor : public AreaVisitor {
 public:
  int Visit(const NavRecord& record, void*) override {
    // Cloning reads the whole record; only the latest copy is kept.
    kept = record.Clone();
    // Gives 1 from the 5001st record on. The count is not reset between searches that share the
    // visitor.
    return ++count > 5000;
  }
  int VisitObstacle(const ObstacleRecord& o, void*) override { return o.TopFt() == 12345; }
  std::unique_ptr<NavRecord> kept;
  int count = 0;
};

// A frame of 100 pixels per degree west and north of the area, shown as it is.
class Projection : public AirspaceProjection {
 public:
  explicit Projection(AreaBox area) : area_(area) {}
  IntPoint GeoToFrame(const GeoPoint& p) const override {
    // The remainder folds the difference into -180 to 180, so an area across 180 degrees stays in
    // one piece: with west at 179, a point at -179.9 differs by -358.9, which becomes 1.1 degrees
    // or 110 pixels.
    double dLon = std::remainder(p.lon * kDegPerRad - area_.west, 360.0);
    return {int(std::lround(dLon * 100)), int(std::lround((area_.north - p.lat * kDegPerRad) * 100))};
  }
  IntPoint FrameToPage(double fx, double fy) const override {
    return {int(std::lround(fx)), int(std::lround(fy))};
  }

 private:
  AreaBox area_;
};

// Fixed sizes stand in for a font, so labels can be laid out without a display.
class Metrics : public LabelMetrics {
 public:
  int TextWidth(std::string_view line) const override { return int(line.size()) * 6; }
  int LineHeight() const override { return 10; }
};

class OutlineCounter : public AreaVisitor {
 public:
  int VisitAirspace(const AirspaceRecord& a, void*) override {
    // Keeps copies for use after the search, at most 50, which bounds the outline loading that
    // follows for each.
    if (found.size() < 50) found.push_back(a);
    return 0;
  }
  int AddOutline(const float* points, int count, void*) override {
    // Reads every float handed over, so that a wrong count shows up as a read out of bounds under
    // a sanitizer.
    for (int i = 0; i < count; ++i) sum += points[i];
    return 0;
  }
  std::vector<AirspaceRecord> found;
  double sum = 0;
};

// Takes airspaces the two ways they are used: found and loaded one by one, then built into a layer
// and drawn. The two boxes, given as west, east, south, north, cover the two airspaces of the base
// file, the second across 180 degrees.
void Airspace(BinaryDatabaseSet& set) {
  OutlineCounter counter;
  set.SearchAirspace({-75, -72, 39, 42}, counter, nullptr);
  set.SearchAirspace({179, -179, -18, -15}, counter, nullptr);
  for (const AirspaceRecord& a : counter.found) {
    set.LoadOutline(a, counter, nullptr);
    (void)a.InfoText();
    (void)a.LabelText();
  }
  AirspaceAltitudeFilter filter(2000);
  filter.Update(5000);
  Metrics metrics;
  for (AreaBox area : {AreaBox{-75, -72, 39, 42}, AreaBox{179, -179, -18, -15}}) {
    Projection projection(area);
    AirspaceLayer layer;
    layer.Build(set, projection, {area, 25, 300});
    AirspaceDrawing d = layer.Draw(projection, {300, 300, 25, true}, filter, metrics);
    // Hits the first label at its own corner, a point taken from the drawing just made.
    if (!d.labels.empty()) (void)layer.HitLabel(d.labels[0].box.left, d.labels[0].box.top);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  std::string bytes;
  switch (data[0] % 3) {
    case 0: bytes.assign(reinterpret_cast<const char*>(data + 1), size - 1); break;
    case 1:
      bytes.assign(reinterpret_cast<const char*>(data + 1), size - 1);
      FixHeader(bytes);
      break;
    default: {
      bytes = BaseFile();
      // Patches of three bytes: offset (16 bits, scaled over the file) and the new byte.
      for (size_t i = 1; i + 3 <= size; i += 3) {
        // The 16-bit value is a fraction of the file: 0x8000 is the middle, and 0xFFFF still falls
        // below the size, so the index is always in range.
        size_t at = (size_t(data[i]) << 8 | data[i + 1]) * bytes.size() / 65536;
        // Within the header only the letter and bytes 18 to 49 may change; patches aimed elsewhere
        // in it are dropped.
        if (at >= ng2::kHeaderSize || at == ng2::kLetterOffset || (at >= 18 && at < 50)) {
          bytes[at] = static_cast<char>(data[i + 2]);
        }
      }
      // Keeps one to five sixths of the file: a size of 35 keeps 1/6, 14 keeps 5/6. It must come
      // before FixHeader, whose checksum takes the length.
      if (size % 7 == 0) bytes.resize(bytes.size() * (size % 5 + 1) / 6);  // truncated too
      FixHeader(bytes);
    }
  }

  // One file per process, overwritten by each input; the process id keeps parallel runs apart.
  static const std::string path = "/tmp/kestra-fuzz-" + std::to_string(::getpid()) + ".ng2";
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return 0;
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);

  BinaryDatabaseSet set;
  // A refused file is an ordinary result, and there is then nothing to look up.
  if (!set.AddFile(path).empty()) return 0;
  const BinaryDatabaseFile* file = set.File(0);
  for (const auto& [name, area] : file->Areas()) {
    auto cursor = file->OpenArea(name, nullptr, AreaCursor::kWalk, {});
    FieldSet fields;
    int rows = 0;
    // An area that gives no cursor is passed over. Decoding stops after 201 rows, so one large
    // area cannot use up the run.
    while (const RowView* row = cursor ? cursor->Next() : nullptr) {
      file->DecodeRow(*row, fields);
      if (++rows > 200) break;
    }
  }
  // Keys with and without a prefix, some of them absent from the base file, each looked up with
  // and without a position.
  for (const char* key : {"a.KXYZ", "a.XYZ", "v.XYZ", "n.XYZ", "f.MERIT", "XYZ", "ABC", "a.ABC"}) {
    set.FindNav(key);
    set.FindNav(key, Deg(40, -73));
  }
  set.FindAirportDetails("XYZ-ID", false);
  set.FindAirportDetails("XYZ-ID", true);
  Visitor visitor;
  set.SearchArea({-75, -72, 39, 42}, visitor, nullptr, false, 0);
  set.SearchArea({179, -179, 9, 11}, visitor, nullptr, true, 1);
  // The corners are north-west then south-east; the second pair spans 180 degrees.
  set.EnumerateObstacles(Deg(42, -75), Deg(39, -72), visitor, nullptr);
  set.EnumerateObstacles(Deg(11, 179), Deg(9, -179), visitor, nullptr);
  std::vector<std::string> routes;
  set.FindAirwayRoutes("V23", routes);
  std::vector<std::unique_ptr<NavRecord>> named;
  set.FindByName("X", 50, named);
  std::vector<std::string> names;
  // Comes after the plain look-ups, so that those see the set as loaded; one of the replaced keys
  // is then looked up again.
  set.ReplaceAirports({"a.XYZ", "a.ABC"}, 'K', names);
  set.FindNav("a.XYZ");
  Airspace(set);
  return 0;
}
