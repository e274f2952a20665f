#pragma once
#include <gdal_priv.h>
#include <ogr_feature.h>
#include <ogr_geometry.h>
#include <ogr_spatialref.h>

#include <memory>

namespace kestra {

// Owning GDAL objects as GDAL's own unique_ptr types (closing a dataset, destroying a feature
// or geometry when they go), taken from and lent to the C API by handle.
inline GDALDatasetUniquePtr OwnDataset(GDALDatasetH dataset) {
  return GDALDatasetUniquePtr(GDALDataset::FromHandle(dataset));
}
inline OGRFeatureUniquePtr OwnFeature(OGRFeatureH feature) {
  return OGRFeatureUniquePtr(OGRFeature::FromHandle(feature));
}
inline OGRGeometryUniquePtr OwnGeometry(OGRGeometryH geometry) {
  return OGRGeometryUniquePtr(OGRGeometry::FromHandle(geometry));
}

// Spatial references are shared by count (Release); transformations are destroyed by GDAL.
struct SpatialReferenceRelease {
  void operator()(OGRSpatialReference* reference) const {
    if (reference) reference->Release();
  }
};
using SpatialReferencePtr = std::unique_ptr<OGRSpatialReference, SpatialReferenceRelease>;
struct TransformationDestroy {
  void operator()(OGRCoordinateTransformation* t) const { OGRCoordinateTransformation::DestroyCT(t); }
};
using TransformationPtr = std::unique_ptr<OGRCoordinateTransformation, TransformationDestroy>;

inline GDALDatasetH Handle(const GDALDatasetUniquePtr& p) { return GDALDataset::ToHandle(p.get()); }
inline OGRFeatureH Handle(const OGRFeatureUniquePtr& p) { return OGRFeature::ToHandle(p.get()); }
inline OGRGeometryH Handle(const OGRGeometryUniquePtr& p) { return OGRGeometry::ToHandle(p.get()); }
inline OGRSpatialReferenceH Handle(const SpatialReferencePtr& p) { return OGRSpatialReference::ToHandle(p.get()); }
inline OGRCoordinateTransformationH Handle(const TransformationPtr& p) {
  return OGRCoordinateTransformation::ToHandle(p.get());
}

}  // namespace kestra
