#include "terrain/import/ElevationImporter.h"

#include <gdal.h>
#include <gdal_alg.h>
#include <gdal_utils.h>
#include <ogr_api.h>
#include <ogr_srs_api.h>
#include <cpl_string.h>

#include <cmath>
#include <memory>

#include "core/Geodesy.h"
#include "terrain/import/GdalLibrary.h"

namespace kestra {
namespace {

constexpr double kNoData = -32768;
constexpr size_t kRingsBlockLimit = 65535;
// Cells of the grid bands are traced on (100 MB of heights), so a large region cannot
// exhaust the memory of a small machine.
constexpr double kMaxContourCells = 25e6;

struct DatasetCloser {
  void operator()(void* ds) const { GDALClose(ds); }
};
using Dataset = std::unique_ptr<void, DatasetCloser>;
struct FeatureDestroyer {
  void operator()(void* f) const { OGR_F_Destroy(static_cast<OGRFeatureH>(f)); }
};
struct GeometryDestroyer {
  void operator()(void* g) const { OGR_G_DestroyGeometry(static_cast<OGRGeometryH>(g)); }
};

// Argument lists for the GDAL utilities.
class ArgList {
 public:
  ArgList& Add(const std::string& a) {
    list_ = CSLAddString(list_, a.c_str());
    return *this;
  }
  ArgList& Add(double v) { return Add(CPLSPrintf("%.12g", v)); }
  char** Get() const { return list_; }
  ~ArgList() { CSLDestroy(list_); }

 private:
  char** list_ = nullptr;
};

std::string Why(const std::string& what) {
  std::string m = GdalMessage();
  return m.empty() ? what : what + " (" + m + ")";
}

// Warps the mosaic onto a grid over [west, east] x [south, north] in feet, nodata kNoData.
bool Warp(GDALDatasetH mosaic, double west, double east, double south, double north, int columns, int rows,
          const char* resampling, std::vector<float>& feet, std::string& error) {
  ArgList args;
  args.Add("-of").Add("MEM").Add("-ot").Add("Float32").Add("-r").Add(resampling);
  args.Add("-te").Add(west).Add(south).Add(east).Add(north);
  args.Add("-ts").Add(std::to_string(columns)).Add(std::to_string(rows));
  // A model that names no coordinate system (an ASCII grid, say) is taken as latitude and
  // longitude on WGS84, as elevation models are published.
  const char* srs = GDALGetProjectionRef(mosaic);
  if (!srs || !*srs) args.Add("-s_srs").Add("EPSG:4326");
  args.Add("-t_srs").Add("EPSG:4326").Add("-dstnodata").Add(kNoData);
  GDALWarpAppOptions* options = GDALWarpAppOptionsNew(args.Get(), nullptr);
  if (!options) {
    error = Why("elevation grid options refused");
    return false;
  }
  int usageError = 0;
  GDALDatasetH source = mosaic;
  Dataset warped(GDALWarp("", nullptr, 1, &source, options, &usageError));
  GDALWarpAppOptionsFree(options);
  if (!warped) {
    error = Why("elevation models cannot be mosaicked");
    return false;
  }
  GDALRasterBandH band = GDALGetRasterBand(warped.get(), 1);
  feet.assign(static_cast<size_t>(columns) * rows, 0.0f);
  if (GDALRasterIO(band, GF_Read, 0, 0, columns, rows, feet.data(), columns, rows, GDT_Float32, 0, 0) != CE_None) {
    error = Why("elevation grid cannot be read");
    return false;
  }
  const char* unit = GDALGetRasterUnitType(GDALGetRasterBand(mosaic, 1));
  bool inFeet = unit && (std::string(unit) == "ft" || std::string(unit) == "foot" || std::string(unit) == "feet");
  for (float& v : feet) {
    if (v <= kNoData + 1 || !std::isfinite(v)) v = static_cast<float>(kNoData);
    else if (!inFeet) v = static_cast<float>(v * kFeetPerMetre);
  }
  return true;
}

}  // namespace

bool BuildElevation(const std::vector<std::string>& paths, const MapArea& region,
                    const ElevationOptions& options, ElevationResult& out, std::string& error) {
  UseGdal();
  out = ElevationResult();
  if (paths.empty()) return true;
  std::vector<Dataset> sources;
  std::vector<GDALDatasetH> handles;
  for (const std::string& p : paths) {
    Dataset ds(GDALOpenEx(p.c_str(), GDAL_OF_RASTER | GDAL_OF_READONLY, nullptr, nullptr, nullptr));
    if (!ds || GDALGetRasterCount(ds.get()) < 1) {
      error = Why(p + ": cannot be opened as an elevation model");
      return false;
    }
    handles.push_back(ds.get());
    sources.push_back(std::move(ds));
  }
  ArgList vrtArgs;
  vrtArgs.Add("-srcnodata").Add(kNoData).Add("-vrtnodata").Add(kNoData);
  GDALBuildVRTOptions* vrtOptions = GDALBuildVRTOptionsNew(vrtArgs.Get(), nullptr);
  int usageError = 0;
  Dataset mosaic(GDALBuildVRT("", static_cast<int>(handles.size()), handles.data(), nullptr, vrtOptions, &usageError));
  GDALBuildVRTOptionsFree(vrtOptions);
  if (!mosaic) {
    error = Why("elevation models cannot be combined");
    return false;
  }

  // Whole-degree grid of maxima: the models' maxima over a fine grid (30 arc seconds, fewer
  // for large regions), then the highest of each cell. A single warp straight to whole
  // degrees would sample too few of the models' posts.
  out.gridColumns = static_cast<uint32_t>(std::ceil(region.Width() - 1e-9));
  out.gridRows = static_cast<uint32_t>(std::ceil(region.Height() - 1e-9));
  int perDegree = std::max(4, std::min(120, static_cast<int>(4000 / std::max(out.gridColumns, out.gridRows))));
  int fineColumns = static_cast<int>(out.gridColumns) * perDegree;
  int fineRows = static_cast<int>(out.gridRows) * perDegree;
  std::vector<float> maxima;
  if (!Warp(mosaic.get(), region.west, region.west + out.gridColumns, region.south, region.south + out.gridRows,
            fineColumns, fineRows, "max", maxima, error)) {
    return false;
  }
  out.maxElevation.assign(static_cast<size_t>(out.gridColumns) * out.gridRows, 0);
  // The last column and row may reach past the region (a region of 2.5 degrees has three
  // columns); only what lies inside the region counts.
  int usedColumns = std::min(fineColumns, static_cast<int>(std::ceil(region.Width() * perDegree - 1e-6)));
  int skippedRows = fineRows - std::min(fineRows, static_cast<int>(std::ceil(region.Height() * perDegree - 1e-6)));
  for (int y = skippedRows; y < fineRows; ++y) {
    uint32_t r = out.gridRows - 1 - static_cast<uint32_t>(y / perDegree);  // the warp's rows run from the north
    for (int x = 0; x < usedColumns; ++x) {
      float v = maxima[static_cast<size_t>(y) * fineColumns + x];
      if (v <= 0) continue;
      uint16_t& cell = out.maxElevation[r * out.gridColumns + static_cast<uint32_t>(x / perDegree)];
      cell = std::max(cell, static_cast<uint16_t>(std::min(65535.0f, std::ceil(v))));
    }
  }

  // Bands, contoured on a grid of the chosen resolution.
  double cell = options.resolutionArcSec / 3600.0;
  int columns = std::max(2, static_cast<int>(std::lround(region.Width() / cell)));
  int rows = std::max(2, static_cast<int>(std::lround(region.Height() / cell)));
  if (static_cast<double>(columns) * rows > kMaxContourCells) {
    error = "the region is too large for bands at " + std::to_string(static_cast<int>(options.resolutionArcSec)) +
            " arc seconds; give a coarser --dem-resolution or a smaller region";
    return false;
  }
  std::vector<float> feet;
  if (!Warp(mosaic.get(), region.west, region.east, region.south, region.north, columns, rows, "average", feet, error)) {
    return false;
  }
  size_t covered = 0;
  for (float v : feet) covered += v != kNoData;
  out.coveredFraction = static_cast<double>(covered) / feet.size();
  if (covered == 0) return true;

  GDALDriverH mem = GDALGetDriverByName("MEM");
  Dataset raster(GDALCreate(mem, "", columns, rows, 1, GDT_Float32, nullptr));
  double transform[6] = {region.west, region.Width() / columns, 0, region.north, 0, -region.Height() / rows};
  GDALSetGeoTransform(raster.get(), transform);
  GDALRasterBandH band = GDALGetRasterBand(raster.get(), 1);
  GDALSetRasterNoDataValue(band, kNoData);
  if (GDALRasterIO(band, GF_Write, 0, 0, columns, rows, feet.data(), columns, rows, GDT_Float32, 0, 0) != CE_None) {
    error = Why("elevation grid cannot be stored");
    return false;
  }
  GDALDriverH vectorMem = GDALGetDriverByName("Memory");
  Dataset vectors(GDALCreate(vectorMem, "", 0, 0, 0, GDT_Unknown, nullptr));
  OGRLayerH layer = GDALDatasetCreateLayer(vectors.get(), "bands", nullptr, wkbMultiPolygon, nullptr);
  for (const char* name : {"ID", "ELEV_MIN", "ELEV_MAX"}) {
    OGRFieldDefnH field = OGR_Fld_Create(name, std::string(name) == "ID" ? OFTInteger : OFTReal);
    OGR_L_CreateField(layer, field, TRUE);
    OGR_Fld_Destroy(field);
  }
  ArgList contour;
  contour.Add(CPLSPrintf("LEVEL_INTERVAL=%d", options.bandStepFt)).Add("LEVEL_BASE=0").Add("POLYGONIZE=YES");
  contour.Add("ID_FIELD=0").Add("ELEV_FIELD_MIN=1").Add("ELEV_FIELD_MAX=2").Add(CPLSPrintf("NODATA=%.0f", kNoData));
  if (GDALContourGenerateEx(band, layer, contour.Get(), nullptr, nullptr) != CE_None) {
    error = Why("elevation bands cannot be contoured");
    return false;
  }
  double tolerance = cell * 0.5;  // half a grid cell: the stair steps of the grid go, the shape stays
  OGR_L_ResetReading(layer);
  while (OGRFeatureH raw = OGR_L_GetNextFeature(layer)) {
    std::unique_ptr<void, FeatureDestroyer> feature(raw);
    double low = OGR_F_GetFieldAsDouble(raw, 1);
    double high = OGR_F_GetFieldAsDouble(raw, 2);
    int edge = static_cast<int>(std::floor(low / options.bandStepFt + 1e-9)) * options.bandStepFt;
    if (high <= options.bandStepFt || edge < options.bandStepFt || edge > 65535) continue;
    OGRGeometryH g = OGR_F_GetGeometryRef(raw);
    if (!g) continue;
    std::unique_ptr<void, GeometryDestroyer> simple(OGR_G_SimplifyPreserveTopology(g, tolerance));
    OGRGeometryH use = simple ? static_cast<OGRGeometryH>(simple.get()) : g;
    auto addPolygon = [&](OGRGeometryH poly) {
      int rings = OGR_G_GetGeometryCount(poly);
      if (rings == 0) return;
      MapFeatureData f;
      f.featureClass = 4;
      f.elevationFt = edge;
      size_t budget = kRingsBlockLimit;
      for (int i = 0; i < rings; ++i) {
        OGRGeometryH ring = OGR_G_GetGeometryRef(poly, i);
        int n = OGR_G_GetPointCount(ring);
        if (n < 4) {
          if (i == 0) return;
          continue;
        }
        size_t bytes = 4 + static_cast<size_t>(n) * 8;
        if (i > 0 && bytes > budget) continue;
        if (i > 0) budget -= bytes;
        std::vector<LonLat> points;
        points.reserve(n);
        for (int k = 0; k < n; ++k) points.push_back({OGR_G_GetX(ring, k), OGR_G_GetY(ring, k)});
        f.rings.push_back(std::move(points));
      }
      out.bands.push_back(std::move(f));
    };
    if (wkbFlatten(OGR_G_GetGeometryType(use)) == wkbPolygon) {
      addPolygon(use);
    } else {
      for (int i = 0; i < OGR_G_GetGeometryCount(use); ++i) addPolygon(OGR_G_GetGeometryRef(use, i));
    }
  }
  return true;
}

}  // namespace kestra
