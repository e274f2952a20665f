// make-bench-region: writes a synthetic elevation region for the map benchmarks: SRTM-style
// 3 arc second ".hgt" tiles (one per whole degree, heights in metres) of rough, continuous
// terrain, and a GeoJSON land box over the region, so that `kestra-map build` can compile a
// base map of any size from it. Nothing of it is real: it stands in for a region of SRTM data
// the size pilots fly over in a day.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kPosts = 1201;  // 3 arc seconds per post, both edges included

// Smooth value noise on an integer lattice, hashed so that it needs no table.
double Lattice(int64_t x, int64_t y, uint32_t seed) {
  uint64_t h = static_cast<uint64_t>(x) * 0x9E3779B97F4A7C15ull ^ static_cast<uint64_t>(y) * 0xC2B2AE3D27D4EB4Full ^ seed;
  h ^= h >> 29;
  h *= 0xBF58476D1CE4E5B9ull;
  h ^= h >> 32;
  return static_cast<double>(h & 0xFFFFFF) / 0xFFFFFF;
}

double Noise(double x, double y, uint32_t seed) {
  const double fx = std::floor(x), fy = std::floor(y);
  const auto ix = static_cast<int64_t>(fx), iy = static_cast<int64_t>(fy);
  double tx = x - fx, ty = y - fy;
  tx = tx * tx * (3 - 2 * tx);
  ty = ty * ty * (3 - 2 * ty);
  const double a = Lattice(ix, iy, seed), b = Lattice(ix + 1, iy, seed);
  const double c = Lattice(ix, iy + 1, seed), d = Lattice(ix + 1, iy + 1, seed);
  return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

// Heights in metres at a place (degrees): broad ridges, valleys below the lowest band and
// roughness at every scale down to a few hundred metres.
double Height(double lat, double lon) {
  double h = 0, amplitude = 1, frequency = 1.5, sum = 0;
  for (int octave = 0; octave < 7; ++octave) {
    h += amplitude * Noise(lon * frequency, lat * frequency, 17u + octave);
    sum += amplitude;
    amplitude *= 0.5;
    frequency *= 2.1;
  }
  h /= sum;  // 0 ... 1, mostly 0.3 ... 0.7
  const double ridge = 1 - std::fabs(2 * Noise(lon * 0.7, lat * 0.7, 5u) - 1);
  return std::max(0.0, (h - 0.3) * 2600 + ridge * ridge * 900);
}

bool WriteTile(const std::filesystem::path& folder, int south, int west) {
  char name[32];
  std::snprintf(name, sizeof name, "%c%02d%c%03d.hgt", south < 0 ? 'S' : 'N', std::abs(south), west < 0 ? 'W' : 'E',
                std::abs(west));
  std::vector<unsigned char> bytes(static_cast<size_t>(kPosts) * kPosts * 2);
  for (int row = 0; row < kPosts; ++row) {
    const double lat = south + 1.0 - static_cast<double>(row) / (kPosts - 1);  // rows run from the north
    for (int column = 0; column < kPosts; ++column) {
      const double lon = west + static_cast<double>(column) / (kPosts - 1);
      const auto v = static_cast<int16_t>(std::lround(Height(lat, lon)));
      const size_t at = (static_cast<size_t>(row) * kPosts + column) * 2;
      bytes[at] = static_cast<unsigned char>(static_cast<uint16_t>(v) >> 8);  // big-endian
      bytes[at + 1] = static_cast<unsigned char>(v & 0xFF);
    }
  }
  std::ofstream out(folder / name, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

int Usage() {
  std::fputs("usage: make-bench-region FOLDER WEST SOUTH DEGREES\n"
             "  writes DEGREES x DEGREES synthetic 3\" elevation tiles (.hgt) from WEST SOUTH (whole\n"
             "  degrees) and land.geojson, the region's box, into FOLDER\n",
             stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) return Usage();
  char* end = nullptr;
  const long west = std::strtol(argv[2], &end, 10);
  if (*end) return Usage();
  const long south = std::strtol(argv[3], &end, 10);
  if (*end) return Usage();
  const long degrees = std::strtol(argv[4], &end, 10);
  if (*end || degrees < 1 || degrees > 30 || west < -180 || west + degrees > 180 || south < -60 || south + degrees > 60)
    return Usage();
  const std::filesystem::path folder = argv[1];
  std::error_code ec;
  std::filesystem::create_directories(folder / "dem", ec);
  for (long y = south; y < south + degrees; ++y) {
    for (long x = west; x < west + degrees; ++x) {
      if (!WriteTile(folder / "dem", static_cast<int>(y), static_cast<int>(x))) {
        std::fprintf(stderr, "make-bench-region: cannot write into %s\n", (folder / "dem").c_str());
        return 1;
      }
    }
  }
  std::ofstream land(folder / "land.geojson");
  const long east = west + degrees, north = south + degrees;
  land << "{\"type\":\"FeatureCollection\",\"features\":[{\"type\":\"Feature\",\"properties\":{},"
       << "\"geometry\":{\"type\":\"Polygon\",\"coordinates\":[[[" << west << "," << south << "],[" << east << ","
       << south << "],[" << east << "," << north << "],[" << west << "," << north << "],[" << west << "," << south
       << "]]]}}]}\n";
  if (!land) {
    std::fprintf(stderr, "make-bench-region: cannot write %s\n", (folder / "land.geojson").c_str());
    return 1;
  }
  return 0;
}
