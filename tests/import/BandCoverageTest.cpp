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
#include <iomanip>
#include <random>

#include "core/Geodesy.h"
#include "terrain/import/ElevationImporter.h"
#include "terrain/import/GdalLibrary.h"

namespace kestra {
namespace {

namespace fs = std::filesystem;

// A rough model: a rolling plateau whose posts scatter by tens of metres, as a 3" survey of
// wooded hills gives, so that the plateau's band is one large polygon holed by thousands of
// higher and lower patches. Posts sit at cell centres; heights in metres.
struct RoughModel {
  static constexpr double kWest = -74.0, kSouth = 41.0, kSize = 0.2, kStep = 3.0 / 3600;
  int posts = static_cast<int>(std::lround(kSize / kStep));
  std::vector<double> metres;
  std::string path;

  explicit RoughModel(const fs::path& folder) {
    std::mt19937 rng(31);
    std::uniform_real_distribution<double> speckle(-50, 50);
    metres.resize(static_cast<size_t>(posts) * posts);
    for (int row = 0; row < posts; ++row) {
      for (int column = 0; column < posts; ++column) {
        const double x = column * kStep, y = row * kStep;
        metres[static_cast<size_t>(row) * posts + column] =
            std::max(0.0, 190 + 40 * std::sin(x * 60) * std::cos(y * 45) + speckle(rng));
      }
    }
    path = (folder / "rough.asc").string();
    std::ofstream out(path);
    out << "ncols " << posts << "\nnrows " << posts << "\nxllcorner " << kWest << "\nyllcorner " << kSouth
        << "\ncellsize " << std::setprecision(17) << kStep << "\nNODATA_value -32768\n";
    out << std::setprecision(6);
    for (int row = posts - 1; row >= 0; --row) {  // the file's rows run from the north
      for (int column = 0; column < posts; ++column) out << metres[static_cast<size_t>(row) * posts + column] << ' ';
      out << '\n';
    }
  }
  MapArea Region() const { return MapArea{kWest, kWest + kSize, kSouth, kSouth + kSize}; }
};

// The bands painted into a grid of the model's posts in the order the map draws them (the
// writer's stable order of the size measure), each pixel holding the elevation shown there.
std::vector<float> Paint(const ElevationResult& result, const RoughModel& model) {
  std::vector<const MapFeatureData*> order;
  for (const MapFeatureData& band : result.bands) order.push_back(&band);
  std::stable_sort(order.begin(), order.end(), [](auto* a, auto* b) { return a->size.value_or(0) < b->size.value_or(0); });
  GDALDatasetH raster = GDALCreate(GDALGetDriverByName("MEM"), "", model.posts, model.posts, 1, GDT_Float32, nullptr);
  double transform[6] = {RoughModel::kWest, RoughModel::kStep, 0, RoughModel::kSouth + RoughModel::kSize, 0,
                         -RoughModel::kStep};
  GDALSetGeoTransform(raster, transform);
  std::vector<OGRGeometryH> polygons;
  std::vector<double> values;
  for (const MapFeatureData* band : order) {
    OGRGeometryH polygon = OGR_G_CreateGeometry(wkbPolygon);
    for (const auto& ring : band->rings) {
      OGRGeometryH r = OGR_G_CreateGeometry(wkbLinearRing);
      for (const LonLat& p : ring) OGR_G_AddPoint_2D(r, p.lonDeg, p.latDeg);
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

}  // namespace
}  // namespace kestra
