/*
 * Turns the layers of vector files into map features and points. ForEachGeometry opens a file,
 * brings its geometries to longitude and latitude, clips them to the region and passes them to a
 * callback. For an ordinary layer the callback feeds a Collector, which splits geometries into
 * single parts and appends them to the caller's vectors. For water made from land, the callback
 * first gathers the land polygons, and the Collector then gets what they leave of the region.
 * After a failure, features already appended stay in the vectors.
 */
#include "terrain/import/VectorLayerReader.h"

#include <gdal.h>
#include <ogr_api.h>
#include <ogr_srs_api.h>

#include <memory>

#include "core/AnsiText.h"
#include "terrain/MapFormat.h"
#include "terrain/import/GdalHandles.h"
#include "terrain/import/GdalLibrary.h"

namespace kestra {
namespace {

// Bytes the additional rings of one feature may take (their block length is 16 bits).
constexpr size_t kRingsBlockLimit = 65535;

using Geometry = OGRGeometryUniquePtr;

// Kinds whose polygons stay areas; for the others AddPolygon hands the rings to AddLine.
// MajorRivers may hold lines as well, which AddLine lets through.
bool IsPolygonKind(MapLayerKind k) {
  return k == MapLayerKind::Land || k == MapLayerKind::Water || k == MapLayerKind::MajorRivers ||
         k == MapLayerKind::Urban;
}

// The class of a layer in each kind of file: every layer goes to a class that its file kind
// draws (a ".hi.map" has its own land and boundary classes).
int ClassOf(MapLayerKind k, bool polygon, bool hiMap) {
  switch (k) {
    case MapLayerKind::Land: return hiMap ? 9 : 14;
    case MapLayerKind::Water: return 1;
    case MapLayerKind::Rivers: return 7;
    case MapLayerKind::MajorRivers: return polygon ? 10 : 7;
    case MapLayerKind::Roads: return 3;
    case MapLayerKind::MajorRoads: return 2;
    case MapLayerKind::Railroads: return 6;
    case MapLayerKind::Urban: return mapformat::kPopulatedClass;
    case MapLayerKind::Boundaries: return hiMap ? 13 : 14;
    case MapLayerKind::Places: return 0;
  }
  return 0;
}

std::vector<LonLat> RingPoints(OGRGeometryH ring) {
  std::vector<LonLat> out;
  int n = OGR_G_GetPointCount(ring);
  out.reserve(n);
  for (int i = 0; i < n; ++i) out.push_back({OGR_G_GetX(ring, i), OGR_G_GetY(ring, i)});
  return out;
}

// The first of these fields that is set decides, even if cleaning leaves nothing of it. The length
// limit comes last, so it counts bytes of the converted and cleaned text.
std::string LabelOf(OGRFeatureH feature) {
  for (const char* field : {"name", "NAME", "Name"}) {
    int i = OGR_F_GetFieldIndex(feature, field);
    if (i >= 0 && OGR_F_IsFieldSetAndNotNull(feature, i)) {
      std::string text = Utf8ToAnsi(OGR_F_GetFieldAsString(feature, i));
      std::string clean;
      for (char c : text) {
        if (c != '\0' && c != '|' && c != '\r' && c != '\n') clean += c;
      }
      if (clean.size() > static_cast<size_t>(mapformat::kMaxLabelLength)) clean.resize(mapformat::kMaxLabelLength);
      return clean;
    }
  }
  return {};
}

double PopulationOf(OGRFeatureH feature) {
  for (const char* field : {"POP_MAX", "pop_max", "population", "POPULATION"}) {
    int i = OGR_F_GetFieldIndex(feature, field);
    if (i >= 0 && OGR_F_IsFieldSetAndNotNull(feature, i)) return OGR_F_GetFieldAsDouble(feature, i);
  }
  return 0;
}

// Keeps references to the region, the output vectors and the counts, so all of them must outlive
// it.
class Collector {
 public:
  Collector(MapLayerKind kind, bool hiMap, const MapArea& region, std::vector<MapFeatureData>& features,
            std::vector<MapPointData>& points, LayerCounts& counts)
      : kind_(kind), hiMap_(hiMap), region_(region), features_(features), points_(points), counts_(counts) {}
  // Areas of this collector go to `featureClass` instead of their kind's class.
  void SetAreaClass(int featureClass) { areaClass_ = featureClass; }

  // Collections are taken apart by recursion, and each part gets the whole feature's label and
  // population; a multipolygon of three islands can therefore add three to the feature count.
  void Add(OGRGeometryH g, const std::string& label, double population) {
    OGRwkbGeometryType type = wkbFlatten(OGR_G_GetGeometryType(g));
    switch (type) {
      case wkbPoint:
        AddPoint(g, label, population);
        break;
      case wkbLineString:
      case wkbLinearRing:
        AddLine(RingPoints(g), label);
        break;
      case wkbPolygon:
        AddPolygon(g, label);
        break;
      case wkbMultiPoint:
      case wkbMultiLineString:
      case wkbMultiPolygon:
      case wkbGeometryCollection:
        for (int i = 0; i < OGR_G_GetGeometryCount(g); ++i) Add(OGR_G_GetGeometryRef(g, i), label, population);
        break;
      default:
        ++counts_.skipped;
    }
  }

 private:
  void AddPoint(OGRGeometryH g, const std::string& label, double population) {
    if (kind_ != MapLayerKind::Places || label.empty()) {
      ++counts_.skipped;
      return;
    }
    double lon = OGR_G_GetX(g, 0), lat = OGR_G_GetY(g, 0);
    // Single points arrive unclipped, so the region is tested here, edges included. A point
    // outside is dropped without counting as skipped.
    if (lon < region_.west || lon > region_.east || lat < region_.south || lat > region_.north) return;
    points_.push_back({label, lat, lon, population >= kLargePlacePopulation});
    ++counts_.points;
  }

  void AddLine(std::vector<LonLat> line, const std::string& label) {
    // Area kinds can still meet lines here, since clipping an area that only touches the region's
    // edge can leave just a line.
    if (IsPolygonKind(kind_) && kind_ != MapLayerKind::MajorRivers) {
      ++counts_.skipped;
      return;
    }
    if (kind_ == MapLayerKind::Places || line.size() < 2) {
      ++counts_.skipped;
      return;
    }
    MapFeatureData f;
    f.featureClass = ClassOf(kind_, false, hiMap_);
    // With points A, B, C the loop starts at B and gives A, B, C, B, A, so the ring ends where it
    // began.
    if (kind_ == MapLayerKind::Boundaries && !hiMap_) {
      // A ".map" file has no boundary class: its boundaries are the outlines of land areas
      // that carry the drawing flag. A line becomes such an area by going out and back along
      // itself, which covers no pixel.
      for (size_t i = line.size() - 1; i-- > 0;) line.push_back(line[i]);
      f.flag = true;
    } else {
      f.label = label;
    }
    f.rings.push_back(std::move(line));
    features_.push_back(std::move(f));
    ++counts_.features;
  }

  void AddPolygon(OGRGeometryH g, const std::string& label) {
    int rings = OGR_G_GetGeometryCount(g);
    if (rings == 0) return;
    if (!IsPolygonKind(kind_)) {
      // A line layer given areas draws their outlines.
      for (int i = 0; i < rings; ++i) AddLine(RingPoints(OGR_G_GetGeometryRef(g, i)), label);
      return;
    }
    MapFeatureData f;
    // Zero stands for no override, so class 0 cannot be forced through SetAreaClass.
    f.featureClass = areaClass_ ? areaClass_ : ClassOf(kind_, true, hiMap_);
    f.label = label;
    f.rings.push_back(RingPoints(OGR_G_GetGeometryRef(g, 0)));
    if (f.rings[0].size() < 3) return;
    size_t budget = kRingsBlockLimit;
    for (int i = 1; i < rings; ++i) {
      std::vector<LonLat> hole = RingPoints(OGR_G_GetGeometryRef(g, i));
      // Four bytes for each hole plus eight per point: a hole of 8191 points takes 65532 and fits,
      // one of 8192 takes 65540 and is filled. The loop goes on after a hole that is too big, as a
      // later, smaller one may still fit. The outline does not draw on this budget.
      size_t bytes = 4 + hole.size() * 8;
      if (hole.size() < 3 || bytes > budget) continue;  // a hole too many is filled, never the outline lost
      budget -= bytes;
      f.rings.push_back(std::move(hole));
    }
    features_.push_back(std::move(f));
    ++counts_.features;
  }

  MapLayerKind kind_;
  bool hiMap_;
  int areaClass_ = 0;
  const MapArea& region_;
  std::vector<MapFeatureData>& features_;
  std::vector<MapPointData>& points_;
  LayerCounts& counts_;
};

// The ring repeats its first corner to close itself. The box takes ownership of it in the last
// call, so the ring gets no owner of its own.
Geometry RegionBox(const MapArea& region) {
  Geometry box = OwnGeometry(OGR_G_CreateGeometry(wkbPolygon));
  OGRGeometryH ring = OGR_G_CreateGeometry(wkbLinearRing);
  OGR_G_AddPoint_2D(ring, region.west, region.south);
  OGR_G_AddPoint_2D(ring, region.east, region.south);
  OGR_G_AddPoint_2D(ring, region.east, region.north);
  OGR_G_AddPoint_2D(ring, region.west, region.north);
  OGR_G_AddPoint_2D(ring, region.west, region.south);
  OGR_G_AddGeometryDirectly(Handle(box), ring);
  return box;
}

// Calls `use` with every geometry of every layer of a vector file, in latitude and longitude,
// lines and areas clipped to the region (points as they are), with the feature's name and
// population.
template <typename Use>
bool ForEachGeometry(const std::string& path, const MapArea& region, LayerCounts& counts, std::string& error, Use use) {
  UseGdal();
  GDALDatasetUniquePtr ds =
      OwnDataset(GDALOpenEx(path.c_str(), GDAL_OF_VECTOR | GDAL_OF_READONLY, nullptr, nullptr, nullptr));
  if (!ds) {
    error = path + ": cannot be opened as a vector file";
    std::string why = GdalMessage();
    if (!why.empty()) error += " (" + why + ")";
    return false;
  }
  Geometry box = RegionBox(region);
  SpatialReferencePtr wgs84(OGRSpatialReference::FromHandle(OSRNewSpatialReference(nullptr)));
  OSRSetWellKnownGeogCS(Handle(wgs84), "WGS84");
  // Keeps longitude as x and latitude as y; the official axis order of WGS84 is latitude first,
  // which would swap the two.
  OSRSetAxisMappingStrategy(Handle(wgs84), OAMS_TRADITIONAL_GIS_ORDER);
  for (int li = 0; li < GDALDatasetGetLayerCount(Handle(ds)); ++li) {
    OGRLayerH layer = GDALDatasetGetLayer(Handle(ds), li);
    TransformationPtr transform;
    OGRSpatialReferenceH srs = OGR_L_GetSpatialRef(layer);
    // A layer without a spatial reference is taken to be in degrees already. Geographic layers get
    // a filter in degrees, which passes over distant features; a projected layer is read whole,
    // since its coordinates are in other units.
    if (srs && !OSRIsGeographic(srs)) {
      transform.reset(OGRCoordinateTransformation::FromHandle(OCTNewCoordinateTransformation(srs, Handle(wgs84))));
      if (!transform) {
        error = path + ": its coordinate system cannot be converted to latitude and longitude";
        return false;
      }
    } else {
      OGR_L_SetSpatialFilterRect(layer, region.west, region.south, region.east, region.north);
    }
    OGR_L_ResetReading(layer);
    while (OGRFeatureH raw = OGR_L_GetNextFeature(layer)) {
      // The owner destroys the feature at the end of each pass, whichever continue ends it; g is
      // borrowed from it and must not be kept.
      OGRFeatureUniquePtr feature = OwnFeature(raw);
      OGRGeometryH g = OGR_F_GetGeometryRef(raw);
      if (!g) continue;
      Geometry copy;
      if (transform) {
        copy = OwnGeometry(OGR_G_Clone(g));
        if (OGR_G_Transform(Handle(copy), Handle(transform)) != OGRERR_NONE) {
          ++counts.skipped;
          continue;
        }
        g = Handle(copy);
      }
      std::string label = LabelOf(raw);
      double population = PopulationOf(raw);
      // Only single points bypass the clipping; multipoints go through it like lines and areas.
      if (wkbFlatten(OGR_G_GetGeometryType(g)) == wkbPoint) {
        use(g, label, population);
        continue;
      }
      // Geometries that miss the region are passed over without counting as skipped, unlike those
      // whose clipping fails.
      if (!OGR_G_Intersects(g, Handle(box))) continue;
      Geometry clipped = OwnGeometry(OGR_G_Intersection(g, Handle(box)));
      if (!clipped) {
        ++counts.skipped;
        continue;
      }
      use(Handle(clipped), label, population);
    }
  }
  return true;
}

// Copies the polygons of a geometry (of any nesting) into a multipolygon.
void AddPolygons(OGRGeometryH multi, OGRGeometryH g) {
  OGRwkbGeometryType type = wkbFlatten(OGR_G_GetGeometryType(g));
  if (type == wkbPolygon) {
    // This call copies g, which matters because a clipped geometry is destroyed once the callback
    // returns.
    OGR_G_AddGeometry(multi, g);
  } else if (type == wkbMultiPolygon || type == wkbGeometryCollection) {
    for (int i = 0; i < OGR_G_GetGeometryCount(g); ++i) AddPolygons(multi, OGR_G_GetGeometryRef(g, i));
  }
}

}  // namespace

bool ReadVectorLayer(const std::string& path, MapLayerKind kind, const MapArea& region,
                     std::vector<MapFeatureData>& features, std::vector<MapPointData>& points,
                     LayerCounts& counts, std::string& error, bool hiMap) {
  Collector collector(kind, hiMap, region, features, points, counts);
  return ForEachGeometry(path, region, counts, error, [&](OGRGeometryH g, const std::string& label, double population) {
    collector.Add(g, label, population);
  });
}

// Water is the region minus the union of all land, so lakes left as holes in the land become water
// and islands become holes in the water. With no land in the region, the whole box turns into
// water. Lines and points in the land files are ignored.
bool ReadWaterFromLand(const std::vector<std::string>& landPaths, const MapArea& region, int waterClass,
                       std::vector<MapFeatureData>& features, LayerCounts& counts, std::string& error) {
  Geometry land = OwnGeometry(OGR_G_CreateGeometry(wkbMultiPolygon));
  for (const std::string& path : landPaths) {
    // Counts from the land files are thrown away, so the caller's counts cover just the water made
    // here.
    LayerCounts ignored;
    bool read = ForEachGeometry(path, region, ignored, error, [&](OGRGeometryH g, const std::string&, double) {
      AddPolygons(Handle(land), g);
    });
    if (!read) return false;
  }
  // Land files hold touching and overlapping pieces; their union is the coastline.
  Geometry merged = OwnGeometry(OGR_G_UnionCascaded(Handle(land)));
  Geometry water = OwnGeometry(OGR_G_Difference(Handle(RegionBox(region)), Handle(merged ? merged : land)));
  if (!water) {
    error = "the water areas cannot be made from the land areas (" + GdalMessage() + ")";
    return false;
  }
  std::vector<MapPointData> noPoints;
  Collector collector(MapLayerKind::Water, false, region, features, noPoints, counts);
  collector.SetAreaClass(waterClass);
  collector.Add(Handle(water), std::string(), 0);
  return true;
}

}  // namespace kestra
