#include "terrain/import/ElevationImporter.h"

#include <gdal.h>
#include <gdal_alg.h>
#include <gdal_utils.h>
#include <ogr_api.h>
#include <ogr_srs_api.h>
#include <cpl_string.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "core/Geodesy.h"
#include "terrain/import/GdalHandles.h"
#include "terrain/import/GdalLibrary.h"
#include "terrain/import/SummitFinder.h"

namespace kestra {
namespace {

constexpr double kNoData = -32768;
constexpr size_t kRingsBlockLimit = 65535;
// Cells of the grid bands are traced on (100 MB of heights), so a large region cannot
// exhaust the memory of a small machine.
constexpr double kMaxContourCells = 25e6;
// Size measures (square degrees) that steer how the map draws elevation records: a band patch
// counts as at least kBandSizeFloor, so that it is always filled and never turned into a spot
// height; a summit counts as far less than any pixel, so that it is always a spot height. Among
// summits the higher one comes first, and so wins where two labels would meet.
constexpr float kBandSizeFloor = 1.0f;
constexpr float kSummitSize = 1e-14f;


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
  GDALDatasetUniquePtr warped = OwnDataset(GDALWarp("", nullptr, 1, &source, options, &usageError));
  GDALWarpAppOptionsFree(options);
  if (!warped) {
    error = Why("elevation models cannot be mosaicked");
    return false;
  }
  GDALRasterBandH band = GDALGetRasterBand(Handle(warped), 1);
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

// The highest post of the models within `radiusDeg` of a summit found on the coarser grid, in
// feet, with its place: the summit's true height and position. The summit as it was when the
// models are not in latitude and longitude or cannot be read there.
Summit TrueSummit(GDALDatasetH mosaic, const Summit& found, double radiusDeg) {
  double t[6];
  const char* srs = GDALGetProjectionRef(mosaic);
  bool geographic = true;
  if (srs && *srs) {
    SpatialReferencePtr ref(OGRSpatialReference::FromHandle(OSRNewSpatialReference(srs)));
    geographic = ref && OSRIsGeographic(Handle(ref));
  }
  if (!geographic || GDALGetGeoTransform(mosaic, t) != CE_None || t[2] != 0 || t[4] != 0 || t[1] <= 0 || t[5] >= 0)
    return found;
  const int width = GDALGetRasterXSize(mosaic), height = GDALGetRasterYSize(mosaic);
  int x0 = std::max(0, static_cast<int>(std::floor((found.lonDeg - radiusDeg - t[0]) / t[1])));
  int x1 = std::min(width - 1, static_cast<int>(std::floor((found.lonDeg + radiusDeg - t[0]) / t[1])));
  int y0 = std::max(0, static_cast<int>(std::floor((found.latDeg + radiusDeg - t[3]) / t[5])));
  int y1 = std::min(height - 1, static_cast<int>(std::floor((found.latDeg - radiusDeg - t[3]) / t[5])));
  if (x1 < x0 || y1 < y0) return found;
  const int w = x1 - x0 + 1, h = y1 - y0 + 1;
  std::vector<float> posts(static_cast<size_t>(w) * h);
  GDALRasterBandH band = GDALGetRasterBand(mosaic, 1);
  if (GDALRasterIO(band, GF_Read, x0, y0, w, h, posts.data(), w, h, GDT_Float32, 0, 0) != CE_None) return found;
  const char* unit = GDALGetRasterUnitType(band);
  const bool inFeet = unit && (std::string(unit) == "ft" || std::string(unit) == "foot" || std::string(unit) == "feet");
  Summit best = found;
  float highest = -1;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      float v = posts[static_cast<size_t>(y) * w + x];
      if (v <= kNoData + 1 || !std::isfinite(v) || v <= highest) continue;
      highest = v;
      best.lonDeg = t[0] + (x0 + x + 0.5) * t[1];
      best.latDeg = t[3] + (y0 + y + 0.5) * t[5];
    }
  if (highest < 0) return found;
  best.elevationFt = static_cast<int>(std::lround(inFeet ? highest : highest * kFeetPerMetre));
  return best;
}


OGRGeometryUniquePtr Rectangle(double west, double east, double south, double north) {
  OGRGeometryUniquePtr box = OwnGeometry(OGR_G_CreateGeometry(wkbPolygon));
  OGRGeometryH ring = OGR_G_CreateGeometry(wkbLinearRing);
  OGR_G_AddPoint_2D(ring, west, south);
  OGR_G_AddPoint_2D(ring, east, south);
  OGR_G_AddPoint_2D(ring, east, north);
  OGR_G_AddPoint_2D(ring, west, north);
  OGR_G_AddPoint_2D(ring, west, south);
  OGR_G_AddGeometryDirectly(Handle(box), ring);
  return box;
}

// `geometry` cut to `box`; null when the geometry library cannot cut it.
OGRGeometryUniquePtr Clip(OGRGeometryH geometry, OGRGeometryH box) {
  OGRGeometryUniquePtr cut = OwnGeometry(OGR_G_Intersection(geometry, box));
  if (!cut) {
    // A simplified outline may touch itself, which the cut refuses: cut the mended one.
    OGRGeometryUniquePtr valid = OwnGeometry(OGR_G_MakeValid(geometry));
    if (valid) cut = OwnGeometry(OGR_G_Intersection(Handle(valid), box));
  }
  return cut;
}

// The band polygons of one contour feature as map features. A feature's holes (the lower
// ground inside it) travel in one rings block of at most kRingsBlockLimit bytes; a polygon
// whose holes do not fit is cut in two across its longer side, again and again, so that no
// hole is ever dropped. Only a piece that still does not fit after kMaxCuts cuts (a model no
// real terrain makes) loses holes, and those are counted.
//
// Where a cut runs (a block's edge, the line between two halves), its straight edge gets
// vertices a grid cell apart next to its corners: the map thins outlines at large ranges by
// dropping vertices, and a corner of the cut dropped between the far ends of long straight
// edges would take a large triangle off the band; so it takes off no more than a few cells,
// which the neighbouring piece reaching over the cut covers. Along the region's own edges the
// map keeps every vertex.
class BandPieces {
 public:
  // `shareDeg`: how far the two halves of a cut polygon reach over each other (see BandTracer);
  // `cellDeg`: the grid's cell.
  BandPieces(int elevationFt, double shareDeg, double cellDeg, const MapArea& region, ElevationResult& out)
      : elevationFt_(elevationFt), shareDeg_(shareDeg), cellDeg_(cellDeg), region_(region), out_(out) {}

  void Add(OGRGeometryH geometry, int cuts) {
    if (!geometry) return;
    switch (wkbFlatten(OGR_G_GetGeometryType(geometry))) {
      case wkbPolygon: AddPolygon(geometry, cuts); break;
      case wkbMultiPolygon:
      case wkbGeometryCollection:
        for (int i = 0; i < OGR_G_GetGeometryCount(geometry); ++i) Add(OGR_G_GetGeometryRef(geometry, i), cuts);
        break;
      default: break;  // lines and points of a cut along an edge cover nothing
    }
  }

 private:
  static constexpr int kMaxCuts = 24;

  static size_t RingBytes(const std::vector<LonLat>& ring) { return 4 + ring.size() * 8; }
  // Vertices added next to each corner of a cut, one cell apart: more than the map ever drops
  // in a row (10, at its largest ranges), so that it keeps one of them.
  static constexpr int kCornerVertices = 11;

  // Whether a straight edge runs along a cut: upright or level, longer than a cell, and not on
  // the region's edge.
  bool AlongACut(const LonLat& a, const LonLat& b) const {
    constexpr double e = 1e-9;
    if (std::fabs(a.lonDeg - b.lonDeg) < e) {
      return std::fabs(a.latDeg - b.latDeg) > 1.5 * cellDeg_ && std::fabs(a.lonDeg - region_.west) > e &&
             std::fabs(a.lonDeg - region_.east) > e;
    }
    if (std::fabs(a.latDeg - b.latDeg) < e) {
      return std::fabs(a.lonDeg - b.lonDeg) > 1.5 * cellDeg_ && std::fabs(a.latDeg - region_.south) > e &&
             std::fabs(a.latDeg - region_.north) > e;
    }
    return false;
  }

  // A ring's vertices, with those added along its cuts.
  std::vector<LonLat> Vertices(OGRGeometryH ring) const {
    const int n = OGR_G_GetPointCount(ring);
    std::vector<LonLat> points;
    points.reserve(n);
    for (int k = 0; k < n; ++k) {
      const LonLat p{OGR_G_GetX(ring, k), OGR_G_GetY(ring, k)};
      if (!points.empty() && AlongACut(points.back(), p)) {
        const LonLat a = points.back();
        const double length = std::hypot(p.lonDeg - a.lonDeg, p.latDeg - a.latDeg);
        const int steps = static_cast<int>(std::ceil(length / cellDeg_));
        for (int i = 1; i < steps; ++i) {
          // Only next to the corners: straight on between them, nothing is lost by thinning.
          if (i > kCornerVertices && i < steps - kCornerVertices) continue;
          const double t = static_cast<double>(i) / steps;
          points.push_back({a.lonDeg + (p.lonDeg - a.lonDeg) * t, a.latDeg + (p.latDeg - a.latDeg) * t});
        }
      }
      points.push_back(p);
    }
    return points;
  }

  void AddPolygon(OGRGeometryH polygon, int cuts) {
    const int count = OGR_G_GetGeometryCount(polygon);
    if (count == 0 || OGR_G_GetPointCount(OGR_G_GetGeometryRef(polygon, 0)) < 4) return;
    std::vector<std::vector<LonLat>> rings;
    size_t holeBytes = 0;
    for (int i = 0; i < count; ++i) {
      OGRGeometryH ring = OGR_G_GetGeometryRef(polygon, i);
      if (OGR_G_GetPointCount(ring) < 4) continue;
      rings.push_back(Vertices(ring));
      if (i > 0) holeBytes += RingBytes(rings.back());
    }
    if (holeBytes > kRingsBlockLimit && cuts < kMaxCuts && Cut(polygon, cuts)) return;
    MapFeatureData f;
    f.featureClass = 4;
    f.elevationFt = elevationFt_;
    size_t budget = kRingsBlockLimit;
    for (size_t i = 0; i < rings.size(); ++i) {
      if (i > 0) {
        if (RingBytes(rings[i]) > budget) {
          ++out_.holesLeftOut;
          continue;
        }
        budget -= RingBytes(rings[i]);
      }
      f.rings.push_back(std::move(rings[i]));
    }
    // Bands are drawn in the order of this measure: lower ones first, so that a higher band is
    // always painted over the lower ground around it, whatever its size.
    f.size = kBandSizeFloor + static_cast<float>(elevationFt_);
    out_.bands.push_back(std::move(f));
  }

  // The two halves of `polygon` across the longer side of its bounds, each reaching a little
  // over the other; false when the geometry library cannot cut it.
  bool Cut(OGRGeometryH polygon, int cuts) {
    OGREnvelope b;
    OGR_G_GetEnvelope(polygon, &b);
    const bool across = b.MaxX - b.MinX >= b.MaxY - b.MinY;
    const double middle = across ? (b.MinX + b.MaxX) / 2 : (b.MinY + b.MaxY) / 2;
    // Never so far that a half would not be smaller than the whole.
    const double share = std::min(shareDeg_, (across ? b.MaxX - b.MinX : b.MaxY - b.MinY) / 8);
    OGRGeometryUniquePtr halves[2];
    for (int side = 0; side < 2; ++side) {
      OGREnvelope h = b;
      // A little beyond the bounds, so that no edge of the polygon lies on the cutting box's.
      const double grow = 1e-9 + 1e-6 * std::max(b.MaxX - b.MinX, b.MaxY - b.MinY);
      h.MinX -= grow, h.MaxX += grow, h.MinY -= grow, h.MaxY += grow;
      if (across) (side == 0 ? h.MaxX : h.MinX) = middle + (side == 0 ? share : -share);
      else (side == 0 ? h.MaxY : h.MinY) = middle + (side == 0 ? share : -share);
      OGRGeometryUniquePtr box = Rectangle(h.MinX, h.MaxX, h.MinY, h.MaxY);
      halves[side] = Clip(polygon, Handle(box));
      if (!halves[side]) return false;
    }
    for (const OGRGeometryUniquePtr& half : halves) Add(Handle(half), cuts + 1);
    return true;
  }

  const int elevationFt_;
  const double shareDeg_;
  const double cellDeg_;
  const MapArea region_;
  ElevationResult& out_;
};

// Cells [c0, c1) x [r0, r1) of the region's grid (row 0 at the north).
struct CellBlock {
  int c0, r0, c1, r1;
};

// Traces the band polygons of one block of the height grid after another into the result.
class BandTracer {
 public:
  BandTracer(const ElevationOptions& options, double cell, ElevationResult& out)
      : options_(options), cell_(cell), out_(out) {}

  bool Trace(const MapArea& region, int columns, int rows, const std::vector<float>& feet, const CellBlock& b,
             std::string& error) {
    // A block's polygons reach this many cells into its neighbours, which reach as far into
    // it: the map thins outlines at large ranges, cutting corners where an outline meets the
    // cut, and the neighbour's polygon, which runs on there uncut, covers that corner. (Only
    // along the region's own edges are the vertices kept, where the neighbour is another file.)
    constexpr int kShared = 8;
    // The block, what it shares, and a margin of cells beyond, so that the contours run on
    // past the cut and are cut there, not closed along it.
    constexpr int kOverlap = kShared + 4;
    const int x0 = std::max(0, b.c0 - kOverlap), y0 = std::max(0, b.r0 - kOverlap);
    const int x1 = std::min(columns, b.c1 + kOverlap), y1 = std::min(rows, b.r1 + kOverlap);
    const int w = x1 - x0, h = y1 - y0;
    const double dx = region.Width() / columns, dy = region.Height() / rows;
    std::vector<float> part(static_cast<size_t>(w) * h);
    bool any = false;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const float v = feet[static_cast<size_t>(y0 + y) * columns + x0 + x];
        part[static_cast<size_t>(y) * w + x] = v;
        any = any || (v != kNoData && v > options_.bandStepFt);
      }
    }
    if (!any) return true;  // nothing above the first step, which the land areas show
    GDALDriverH mem = GDALGetDriverByName("MEM");
    GDALDatasetUniquePtr raster = OwnDataset(GDALCreate(mem, "", w, h, 1, GDT_Float32, nullptr));
    double transform[6] = {region.west + x0 * dx, dx, 0, region.north - y0 * dy, 0, -dy};
    GDALSetGeoTransform(Handle(raster), transform);
    GDALRasterBandH band = GDALGetRasterBand(Handle(raster), 1);
    GDALSetRasterNoDataValue(band, kNoData);
    if (GDALRasterIO(band, GF_Write, 0, 0, w, h, part.data(), w, h, GDT_Float32, 0, 0) != CE_None) {
      error = Why("elevation grid cannot be stored");
      return false;
    }
    // The block with what it shares: every polygon is cut to it after smoothing; nothing
    // reaches past the region's edge (a tile's edge belongs to its neighbour).
    const double west = region.west + std::max(0, b.c0 - kShared) * dx;
    const double east = region.west + std::min(columns, b.c1 + kShared) * dx;
    const double north = region.north - std::max(0, b.r0 - kShared) * dy;
    const double south = region.north - std::min(rows, b.r1 + kShared) * dy;
    OGRGeometryUniquePtr box = Rectangle(west, east, south, north);
    const double tolerance = cell_ * 0.5;  // half a grid cell: the stair steps of the grid go, the shape stays
    float highest = 0;
    for (float v : part) {
      if (v != kNoData) highest = std::max(highest, v);
    }
    // One band per contour level: all the ground at or above it, with holes only where the
    // ground dips below it. Drawn lowest first, each level over the one before, a place shows
    // the highest level its ground reaches, and every boundary between two bands is one outline
    // (of the higher band), read and filled once. The ground up to the first level is left to
    // the land areas.
    const int step = options_.bandStepFt;
    for (int level = step; level <= highest && level < 65535; level += step) {
      GDALDriverH vectorMem = GDALGetDriverByName("Memory");
      GDALDatasetUniquePtr vectors = OwnDataset(GDALCreate(vectorMem, "", 0, 0, 0, GDT_Unknown, nullptr));
      OGRLayerH layer = GDALDatasetCreateLayer(Handle(vectors), "bands", nullptr, wkbMultiPolygon, nullptr);
      for (const char* name : {"ID", "ELEV_MIN", "ELEV_MAX"}) {
        OGRFieldDefnH field = OGR_Fld_Create(name, std::string(name) == "ID" ? OFTInteger : OFTReal);
        OGR_L_CreateField(layer, field, TRUE);
        OGR_Fld_Destroy(field);
      }
      ArgList contour;
      contour.Add(CPLSPrintf("FIXED_LEVELS=%d", level)).Add("POLYGONIZE=YES");
      contour.Add("ID_FIELD=0").Add("ELEV_FIELD_MIN=1").Add("ELEV_FIELD_MAX=2").Add(CPLSPrintf("NODATA=%.0f", kNoData));
      if (GDALContourGenerateEx(band, layer, contour.Get(), nullptr, nullptr) != CE_None) {
        error = Why("elevation bands cannot be contoured");
        return false;
      }
      // Coloured by the level above, so that no terrain is shown lower than it is.
      const int value = std::min(level + step, 65535);
      OGR_L_ResetReading(layer);
      while (OGRFeatureH raw = OGR_L_GetNextFeature(layer)) {
        OGRFeatureUniquePtr feature = OwnFeature(raw);
        // The ground below the level ends at it; the ground above reaches to the top (and when no
        // contour crosses the block, the one polygon is the whole block, all of it above).
        if (OGR_F_GetFieldAsDouble(raw, 2) <= level + 1e-6) continue;
        OGRGeometryH g = OGR_F_GetGeometryRef(raw);
        if (!g) continue;
        // Smoothing moves an outline by up to the tolerance either way; grown back by as much,
        // the band still covers every post of its height (and reaches a little over lower ground).
        OGRGeometryUniquePtr simple = OwnGeometry(OGR_G_SimplifyPreserveTopology(g, tolerance));
        OGRGeometryUniquePtr grown = simple ? OwnGeometry(OGR_G_Buffer(Handle(simple), tolerance, 1)) : nullptr;
        OGRGeometryH shape = grown ? Handle(grown) : g;
        OGREnvelope e;
        OGR_G_GetEnvelope(shape, &e);
        if (e.MaxX <= west || e.MinX >= east || e.MaxY <= south || e.MinY >= north) continue;  // the neighbour's
        OGRGeometryUniquePtr inside;
        if (e.MinX < west || e.MaxX > east || e.MinY < south || e.MaxY > north) {
          inside = Clip(shape, Handle(box));
          if (!inside) {
            ++out_.bandsLeftOut;
            continue;
          }
          shape = Handle(inside);
        }
        BandPieces pieces(value, kShared * cell_, cell_, region, out_);
        pieces.Add(shape, 0);
      }
    }
    return true;
  }

 private:
  const ElevationOptions& options_;
  const double cell_;
  ElevationResult& out_;
};

}  // namespace

bool BuildElevation(const std::vector<std::string>& paths, const MapArea& region,
                    const ElevationOptions& options, ElevationResult& out, std::string& error) {
  UseGdal();
  out = ElevationResult();
  if (paths.empty()) return true;
  std::vector<GDALDatasetUniquePtr> sources;
  std::vector<GDALDatasetH> handles;
  for (const std::string& p : paths) {
    GDALDatasetUniquePtr ds =
        OwnDataset(GDALOpenEx(p.c_str(), GDAL_OF_RASTER | GDAL_OF_READONLY, nullptr, nullptr, nullptr));
    if (!ds || GDALGetRasterCount(Handle(ds)) < 1) {
      error = Why(p + ": cannot be opened as an elevation model");
      return false;
    }
    handles.push_back(Handle(ds));
    sources.push_back(std::move(ds));
  }
  ArgList vrtArgs;
  vrtArgs.Add("-srcnodata").Add(kNoData).Add("-vrtnodata").Add(kNoData);
  GDALBuildVRTOptions* vrtOptions = GDALBuildVRTOptionsNew(vrtArgs.Get(), nullptr);
  int usageError = 0;
  GDALDatasetUniquePtr mosaic = OwnDataset(
      GDALBuildVRT("", static_cast<int>(handles.size()), handles.data(), nullptr, vrtOptions, &usageError));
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
  if (!Warp(Handle(mosaic), region.west, region.west + out.gridColumns, region.south, region.south + out.gridRows,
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
  // Each cell takes its highest post, so that a band reaches over all terrain of its height.
  if (!Warp(Handle(mosaic), region.west, region.east, region.south, region.north, columns, rows, "max", feet, error)) {
    return false;
  }
  size_t covered = 0;
  for (float v : feet) covered += v != kNoData;
  out.coveredFraction = static_cast<double>(covered) / feet.size();
  if (covered == 0) return true;

  HeightGrid highest{region, columns, rows, feet};
  for (float& v : highest.feet)
    if (v == kNoData) v = NAN;
  for (const Summit& found : FindSummits(highest, options.summitSpacingNm, options.bandStepFt)) {
    Summit summit = TrueSummit(Handle(mosaic), found, 1.5 * cell);
    // A post beyond the region (a tile's edge) belongs to the neighbour: keep the cell's centre.
    const double inset = 1e-5;
    if (summit.lonDeg < region.west + inset || summit.lonDeg > region.east - inset ||
        summit.latDeg < region.south + inset || summit.latDeg > region.north - inset) {
      summit.lonDeg = found.lonDeg;
      summit.latDeg = found.latDeg;
    }
    MapFeatureData f;
    f.featureClass = 4;
    f.elevationFt = std::min(summit.elevationFt, 65535);
    const double e = 1e-6;  // a speck: the record's place is the summit's
    f.rings.push_back({{summit.lonDeg - e, summit.latDeg - e}, {summit.lonDeg + e, summit.latDeg - e},
                       {summit.lonDeg, summit.latDeg + e}, {summit.lonDeg - e, summit.latDeg - e}});
    f.size = kSummitSize * static_cast<float>(out.summits.size() + 1);
    out.summits.push_back(std::move(f));
  }

  // Bands are traced block by block, each block's grid with a few cells of its neighbours
  // and its polygons cut at the block's own edges: the time then grows with the region's
  // area (tracing one large grid grows faster than that), the contour memory stays that of
  // one block, and no band polygon is larger than a block.
  const int block = std::clamp(static_cast<int>(std::lround(1.0 / cell)), 64, 480);
  BandTracer tracer(options, cell, out);
  for (int r0 = 0; r0 < rows; r0 += block) {
    for (int c0 = 0; c0 < columns; c0 += block) {
      const CellBlock b{c0, r0, std::min(columns, c0 + block), std::min(rows, r0 + block)};
      if (!tracer.Trace(region, columns, rows, feet, b, error)) return false;
    }
  }
  return true;
}

}  // namespace kestra
