#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/ReadOnlyFile.h"
#include "terrain/ElevationGrid.h"
#include "terrain/MapArea.h"
#include "terrain/MapFeatureSink.h"
#include "terrain/MapFormat.h"

namespace kestra {

// What the drawing wants from one class read.
struct SheetQuery {
  MapArea area;
  double detailThreshold = 0;  // square degrees; smaller size-sorted features are not drawn
  bool smallArea = false;      // read through the spatial index when the class has one
};

// The header of a .map file, or of one tile of a .hi.map file, and the reads it directs:
// feature sections, spatial indexes, point blocks and the elevation grid. Every offset is an
// absolute byte offset in the map file (the elevation file for class 4 and the grid).
class MapSheet {
 public:
  // Reads and checks the header and both tables at `offset`; on failure `error` holds
  // "Corrupt or Invalid file" or "Wrong version - pls update".
  bool Parse(const ReadOnlyFile& file, int64_t offset, std::string& error);

  const MapArea& Region() const { return region_; }
  uint32_t Version() const { return version_; }
  uint32_t ElevationHeaderOffset() const { return elevationHeaderOffset_; }
  uint32_t SectionOffset(int featureClass) const { return sections_[featureClass]; }
  uint32_t IndexOffset(int featureClass) const { return indexes_[featureClass]; }
  uint32_t LabelBase(int featureClass) const { return labelBases_[featureClass]; }
  uint32_t GridColumns() const { return gridColumns_; }
  uint32_t GridRows() const { return gridRows_; }
  uint32_t PointBlockOffset(bool blockB) const { return blockB ? pointBlockB_ : pointBlockA_; }
  uint32_t PointLabelBase(bool blockB) const { return blockB ? labelBaseB_ : labelBaseA_; }

  void SetGrid(const ElevationGrid& grid) { grid_ = grid; }
  const ElevationGrid& Grid() const { return grid_; }

  // Feature count of a class's section; 0 when absent or damaged.
  uint32_t FeatureCount(int featureClass, const ReadOnlyFile& data, const ReadOnlyFile* elevation) const;

  // Offers the features of a class that meet the area to `sink` (see SheetQuery). A section
  // whose records run past its file gives nothing; a feature whose vertex data does is
  // skipped. `fileIndex` goes into the label identifiers.
  void ReadClass(int featureClass, const SheetQuery& query, const ReadOnlyFile& data,
                 const ReadOnlyFile* elevation, uint32_t fileIndex, MapFeatureSink& sink) const;

  // Offers the places of point block A and/or B that lie in the area.
  void ReadPoints(bool blockA, bool blockB, const MapArea& area, const ReadOnlyFile& data,
                  uint32_t fileIndex, MapFeatureSink& sink) const;

  // Raises `inOut` by the grid cells the area touches; false when the area misses the
  // region. Without a readable grid the area still counts as met.
  bool RaiseMaxElevation(const MapArea& area, const ReadOnlyFile* elevation, uint16_t& inOut) const;

 private:
  // Records selected through the spatial index, or none when it cannot be used.
  bool IndexSelection(int featureClass, uint32_t count, const MapArea& area, const ReadOnlyFile& data,
                      std::vector<uint32_t>& out) const;

  MapArea region_;
  uint32_t gridColumns_ = 0;
  uint32_t gridRows_ = 0;
  uint32_t labelBaseA_ = 0;
  uint32_t pointBlockA_ = 0;
  uint32_t labelBaseB_ = 0;
  uint32_t pointBlockB_ = 0;
  uint32_t version_ = 0;
  uint32_t elevationHeaderOffset_ = 0;
  std::array<uint32_t, mapformat::kClassCount> labelBases_{};
  std::array<uint32_t, mapformat::kClassCount> sections_{};
  std::array<uint32_t, mapformat::kClassCount> indexes_{};
  ElevationGrid grid_;
};

}  // namespace kestra
