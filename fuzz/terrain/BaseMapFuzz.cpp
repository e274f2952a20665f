// Feeds hostile base-map and elevation files through every reader: opening and its checks,
// tiles, grids, sections, spatial indexes, vertex data, point blocks and label texts.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/AtomicFile.h"
#include "terrain/BaseMapSet.h"
#include "terrain/MapFormat.h"
#include "terrain/StringReportSink.h"
#include "terrain/TailChecksum.h"
#include "terrain/ThinningSink.h"
#include "terrain/VertexThinner.h"

namespace {

using namespace kestra;

// Last sink of the chain: it looks up the label of what thinning lets through, so label ids taken
// from a damaged file reach ReadLabel. It keeps a reference, so the set must outlive it.
class ReadingSink : public MapFeatureSink {
 public:
  explicit ReadingSink(BaseMapSet& set) : set_(set) {}
  void OnFeature(const MapFeature& f) override {
    if (f.hasLabel) total_ += set_.ReadLabel(f.labelId).size();
  }
  void OnPointLabel(uint32_t id, double, double) override { total_ += set_.ReadLabel(id).size(); }
  size_t total_ = 0;

 private:
  BaseMapSet& set_;
};

// Computes the checksum over the last kChecksumSpan bytes and stores it at field, lowest byte
// first: 0x11223344 becomes 44 33 22 11. Data too short for the field or the span stays as it is.
void Reseal(std::string& bytes, size_t field) {
  if (bytes.size() < field + 4 || bytes.size() < static_cast<size_t>(mapformat::kChecksumSpan)) return;
  uint32_t s = TailChecksum(std::string_view(bytes).substr(bytes.size() - mapformat::kChecksumSpan));
  for (int i = 0; i < 4; ++i) bytes[field + i] = static_cast<char>(s >> (8 * i));
}

// The folder is created on the first call and reused for every later input of the process.
const std::string& Folder() {
  static const std::string folder = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "kestra-fuzz-XXXXXX").string();
    return std::string(::mkdtemp(pattern.data())) + "/";
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 5) return 0;
  bool hiRes = data[0] & 1;
  bool reseal = data[0] & 2;
  size_t mapLength = data[1] | data[2] << 8 | data[3] << 16 | static_cast<size_t>(data[4]) << 24;
  std::string rest(reinterpret_cast<const char*>(data + 5), size - 5);
  // A length beyond the input gives the map everything and leaves the elevation file empty.
  if (mapLength > rest.size()) mapLength = rest.size();
  std::string map = rest.substr(0, mapLength);
  std::string elevation = rest.substr(mapLength);
  // The reseal bit has an effect on high-resolution pairs only.
  if (reseal && hiRes) {
    Reseal(map, mapformat::kOffHiChecksum);
    Reseal(elevation, mapformat::kOffElvChecksum);
  }
  std::string mapPath = Folder() + (hiRes ? "f.hi.map" : "f.map");
  std::string elvPath = Folder() + (hiRes ? "f.hi.elv" : "f.elv");
  WriteFileAtomically(mapPath, map);
  WriteFileAtomically(elvPath, elevation);

  BaseMapSet set;
  StringReportSink report;
  std::string error;
  if (set.Add(mapPath, report, error)) {
    MapArea region = set.File(0).Region();
    double midLon = region.west + region.Width() / 2;
    double midLat = region.MidLatitude();
    // The last area crosses the date line: its west edge, 179.5, is greater than its east edge,
    // -179.5, though it is one degree wide.
    const MapArea areas[] = {
        region,
        {midLon - 0.2, midLon + 0.2, midLat - 0.2, midLat + 0.2},  // small: through the indexes
        {179.5, -179.5, -0.5, 0.5},
    };
    for (const MapArea& area : areas) {
      ReadingSink reading(set);
      ThinningSink thinning(area, 2, reading);
      BaseMapSelection s = set.SelectFiles(area, 12);
      // Both passes draw every class through the same thinning sink, so what it keeps from one
      // class is still there for the next.
      for (int pass = 0; pass < 2; ++pass) {
        for (int c = 0; c < mapformat::kClassCount; ++c) BaseMapSet::DrawClass(s, pass, c, thinning, 1 | 4);
        BaseMapSet::DrawClass(s, pass, mapformat::kPopulatedClass, thinning, 2 | 8);
      }
    }
  }
  // Both files go whether or not Add accepted them, while the folder stays for the next input.
  std::remove(mapPath.c_str());
  std::remove(elvPath.c_str());
  return 0;
}
