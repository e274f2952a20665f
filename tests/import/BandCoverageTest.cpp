// Terrain is never drawn lower than it is: over a rough elevation model, at the resolutions a
// region is built with, the ground each band covers once the bands are painted in the order
// the map draws them is at least the ground the model has above that band's floor.
#include <gtest/gtest.h>

#include <gdal.h>
#include <gdal_alg.h>
#include <ogr_api.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iomanip>
#include <random>

#include "core/Geodesy.h"
#include "terrain/import/ElevationImporter.h"
#include "terrain/import/GdalLibrary.h"
#include "terrain/VertexThinner.h"

namespace kestra {
namespace {

namespace fs = std::filesystem;

// An elevation model of 3" posts written as an ASCII grid: by default a rough one, a rolling
// plateau whose posts scatter by tens of metres, as a 3" survey of wooded hills gives, so that
// the plateau's band is one large polygon holed by thousands of higher and lower patches.
// Posts sit at cell centres; heights in metres.
struct RoughModel {
  static constexpr double kWest = -74.0, kSouth = 41.0, kStep = 3.0 / 3600;
  // Metres at a post `x`, `y` degrees east and north of the south-west corner.
  using Height = std::function<double(double x, double y, std::mt19937& rng)>;
  static Height Hills(double scatterM) {
    return [scatterM](double x, double y, std::mt19937& rng) {
      std::uniform_real_distribution<double> speckle(-scatterM, scatterM);
      return 190 + 40 * std::sin(x * 60) * std::cos(y * 45) + speckle(rng);
    };
  }
  double size;
  int posts;
  std::vector<double> metres;
  std::string path;

  explicit RoughModel(const fs::path& folder, double sizeDeg = 0.2, const Height& height = Hills(50))
      : size(sizeDeg), posts(static_cast<int>(std::lround(sizeDeg / kStep))) {
    std::mt19937 rng(31);
    metres.resize(static_cast<size_t>(posts) * posts);
    for (int row = 0; row < posts; ++row) {
      for (int column = 0; column < posts; ++column)
        metres[static_cast<size_t>(row) * posts + column] = std::max(0.0, height(column * kStep, row * kStep, rng));
    }
    path = (folder / "model.asc").string();
    std::ofstream out(path);
    out << "ncols " << posts << "\nnrows " << posts << "\nxllcorner " << kWest << "\nyllcorner " << kSouth
        << "\ncellsize " << std::setprecision(17) << kStep << "\nNODATA_value -32768\n";
    out << std::setprecision(6);
    for (int row = posts - 1; row >= 0; --row) {  // the file's rows run from the north
      for (int column = 0; column < posts; ++column) out << metres[static_cast<size_t>(row) * posts + column] << ' ';
      out << '\n';
    }
  }
  MapArea Region() const { return MapArea{kWest, kWest + size, kSouth, kSouth + size}; }
};

// The bands painted into a grid of the model's posts in the order the map draws them (the
// writer's stable order of the size measure), each pixel holding the elevation shown there;
// with `detail`, each outline thinned first as the map thins it at large ranges.
std::vector<float> Paint(const ElevationResult& result, const RoughModel& model, int detail = 0) {
  std::vector<const MapFeatureData*> order;
  for (const MapFeatureData& band : result.bands) order.push_back(&band);
  std::stable_sort(order.begin(), order.end(), [](auto* a, auto* b) { return a->size.value_or(0) < b->size.value_or(0); });
  GDALDatasetH raster = GDALCreate(GDALGetDriverByName("MEM"), "", model.posts, model.posts, 1, GDT_Float32, nullptr);
  double transform[6] = {RoughModel::kWest, RoughModel::kStep, 0, RoughModel::kSouth + model.size, 0,
                         -RoughModel::kStep};
  GDALSetGeoTransform(raster, transform);
  std::vector<OGRGeometryH> polygons;
  std::vector<double> values;
  const MapArea region = model.Region();
  const VertexThinner thinner(region);
  MapFeature feature;
  feature.regionWest = region.west * kRadPerDeg, feature.regionEast = region.east * kRadPerDeg;
  feature.regionSouth = region.south * kRadPerDeg, feature.regionNorth = region.north * kRadPerDeg;
  std::vector<float> radians, kept;
  for (const MapFeatureData* band : order) {
    OGRGeometryH polygon = OGR_G_CreateGeometry(wkbPolygon);
    for (const auto& ring : band->rings) {
      radians.clear();
      for (const LonLat& p : ring) {
        radians.push_back(static_cast<float>(p.lonDeg * kRadPerDeg));
        radians.push_back(static_cast<float>(p.latDeg * kRadPerDeg));
      }
      feature.values = radians;
      if (!thinner.Thin(feature, detail, kept)) continue;
      OGRGeometryH r = OGR_G_CreateGeometry(wkbLinearRing);
      for (size_t i = 0; i + 1 < kept.size(); i += 2) OGR_G_AddPoint_2D(r, kept[i] / kRadPerDeg, kept[i + 1] / kRadPerDeg);
      OGR_G_AddGeometryDirectly(polygon, r);
    }
    polygons.push_back(polygon);
    values.push_back(band->elevationFt);
  }
  int bandList[1] = {1};
  EXPECT_EQ(GDALRasterizeGeometries(raster, 1, bandList, static_cast<int>(polygons.size()), polygons.data(), nullptr,
                                    nullptr, values.data(), nullptr, nullptr, nullptr),
            CE_None);
  for (OGRGeometryH g : polygons) OGR_G_DestroyGeometry(g);
  std::vector<float> shown(static_cast<size_t>(model.posts) * model.posts);
  EXPECT_EQ(GDALRasterIO(GDALGetRasterBand(raster, 1), GF_Read, 0, 0, model.posts, model.posts, shown.data(),
                         model.posts, model.posts, GDT_Float32, 0, 0),
            CE_None);
  GDALClose(raster);
  return shown;
}

TEST(TerrainNeverLower, EachBandCoversAtLeastTheGroundAboveItsFloor) {
  UseGdal();
  const fs::path folder = fs::temp_directory_path() / ("kestra-bands-" + std::to_string(::getpid()));
  fs::create_directories(folder);
  const RoughModel model(folder);
  for (const double arcSeconds : {3.0, 15.0}) {
    SCOPED_TRACE("at " + std::to_string(static_cast<int>(arcSeconds)) + " arc seconds");
    ElevationOptions options;
    options.resolutionArcSec = arcSeconds;
    ElevationResult result;
    std::string error;
    ASSERT_TRUE(BuildElevation({model.path}, model.Region(), options, result, error)) << error;
    EXPECT_EQ(result.holesLeftOut, 0u);
    for (const MapFeatureData& band : result.bands) {
      size_t holeBytes = 0;
      for (size_t r = 1; r < band.rings.size(); ++r) holeBytes += 4 + band.rings[r].size() * 8;
      ASSERT_LE(holeBytes, 65535u) << "the rings block of a map record holds at most 64 KB";
    }
    const std::vector<float> shown = Paint(result, model);
    // Away from the model's edge, where contours stop half a cell short.
    const int margin = static_cast<int>(arcSeconds / 3) + 2;
    for (int floorFt = options.bandStepFt; floorFt <= 750; floorFt += options.bandStepFt) {
      size_t above = 0, covered = 0, counted = 0;
      for (int row = margin; row < model.posts - margin; ++row) {
        for (int column = margin; column < model.posts - margin; ++column) {
          const size_t i = static_cast<size_t>(row) * model.posts + column;
          // `shown` runs from the north, the model from the south.
          const size_t j = static_cast<size_t>(model.posts - 1 - row) * model.posts + column;
          ++counted;
          above += model.metres[i] * kFeetPerMetre > floorFt;
          covered += shown[j] > floorFt;
        }
      }
      const double postShare = static_cast<double>(above) / counted, pixelShare = static_cast<double>(covered) / counted;
      SCOPED_TRACE("above " + std::to_string(floorFt) + " ft");
      EXPECT_GT(postShare, 0.01) << "the model reaches this high";
      EXPECT_GE(pixelShare, postShare) << "posts " << postShare << ", map " << pixelShare;
    }
  }
  fs::remove_all(folder);
}

TEST(TerrainNeverLower, PolygonsCutForTheirSizeLoseNothingWhereTheMapThinsTheirOutlines) {
  // At 3" the bands are traced in blocks of 480 cells (0.4 degree), and a polygon with more
  // holes than its record holds is cut in halves: one block seam runs north-south and one
  // east-west through this model, and more cuts besides. At large ranges the map thins every
  // outline by dropping vertices: where it drops a corner of a cut, the lower ground shows
  // along the cut unless the neighbouring piece covers it, and a corner dropped between long
  // straight edges takes a large triangle off the band.
  UseGdal();
  const fs::path folder = fs::temp_directory_path() / ("kestra-seams-" + std::to_string(::getpid()));
  fs::create_directories(folder);
  // Hills without the scatter, so that thinning alone takes little off them, and many outlines
  // cross each cut; and a plateau with pits, whose band is a block's whole square but for the
  // pits in it and on its edges.
  const RoughModel::Height pits = [](double x, double y, std::mt19937&) {
    // A pit every tenth of a degree, on the seams too.
    const double px = std::fmod(x + 0.05, 0.1) - 0.05, py = std::fmod(y + 0.05, 0.1) - 0.05;
    return std::hypot(px, py) < 0.012 ? 100.0 : 170.0;
  };
  for (const auto& [name, height] : {std::pair{"hills", RoughModel::Hills(2)}, std::pair{"pits", pits}}) {
    SCOPED_TRACE(name);
    const RoughModel model(folder, 0.6, height);
    ElevationOptions options;
    options.resolutionArcSec = 3;
    ElevationResult result;
    std::string error;
    ASSERT_TRUE(BuildElevation({model.path}, model.Region(), options, result, error)) << error;
    const std::vector<float> shown = Paint(result, model, 5);  // the thinning at 250 nm
    // The share of posts shown a whole band or more below their own, of those above the lowest
    // band: in a strip across the column or row `at`, or over the whole model.
    auto lowered = [&](bool alongColumns, int at, int halfWidth) {
      size_t count = 0, all = 0;
      for (int across = at - halfWidth; across <= at + halfWidth; ++across) {
        for (int along = 20; along < model.posts - 20; ++along) {
          const int row = alongColumns ? along : across, column = alongColumns ? across : along;
          const double feet = model.metres[static_cast<size_t>(row) * model.posts + column] * kFeetPerMetre;
          if (feet <= options.bandStepFt * 2) continue;
          ++all;
          const double ceiling = (std::floor(feet / options.bandStepFt) + 1) * options.bandStepFt;
          count += shown[static_cast<size_t>(model.posts - 1 - row) * model.posts + column] <= ceiling - options.bandStepFt;
        }
      }
      return static_cast<double>(count) / std::max<size_t>(all, 1);
    };
    // Thinning cuts the corners of every outline a little; the cuts add nothing to that. The
    // block seams: 480 posts from the west edge, 480 from the north edge (240 from the south).
    const double anywhere = lowered(true, model.posts / 2, model.posts / 2 - 20);
    EXPECT_LE(anywhere, 0.01);
    EXPECT_LE(lowered(true, 480, 2), 2 * anywhere + 0.001) << "north-south seam";
    EXPECT_LE(lowered(false, 240, 2), 2 * anywhere + 0.001) << "east-west seam";
  }
  fs::remove_all(folder);
}

}  // namespace
}  // namespace kestra
