#pragma once
#include <map>
#include <memory>
#include <vector>

#include "terrain/BaseMapFile.h"
#include "platform/Mutex.h"

namespace kestra {

// A ".hi.map" file: a whole-degree region cut into tiles of a quarter degree of longitude by
// one degree of latitude, each laid out like a ".map" sheet inside the same file; its
// ".hi.elv" companion holds each tile's grid and elevation bands. A tile is read the first
// time a query touches it and kept.
class HiMapFile : public BaseMapFile {
 public:
  explicit HiMapFile(std::string path) : BaseMapFile(std::move(path)) {}
  bool Open(LoadReportSink& report, std::string& error);

  bool IsHiRes() const override { return true; }
  MapArea Region() const override { return region_; }
  uint32_t Version() const override { return version_; }
  bool RaiseMaxElevation(const MapArea& area, uint16_t& inOut) override;
  void ReadClass(int featureClass, const SheetQuery& query, MapFeatureSink& sink) override;
  void ReadPoints(int labelFlags, const MapArea& area, MapFeatureSink& sink) override;

  int TileColumns() const { return tileColumns_; }
  int TileRows() const { return tileRows_; }
  uint32_t TileOffset(int column, int row) const { return tiles_[static_cast<size_t>(row) * tileColumns_ + column]; }
  uint32_t LabelBase(int featureClass) const { return labelBases_[featureClass]; }
  // Tile-table entries touched by an area, southern row first.
  std::vector<size_t> TilesFor(const MapArea& area) const;
  // The sheet of a tile-table entry, read on first use; null for an empty or damaged tile.
  const MapSheet* Tile(size_t entry);

 private:
  MapArea region_;
  uint32_t version_ = 0;
  int tileColumns_ = 0;
  int tileRows_ = 0;
  std::vector<uint32_t> tiles_;
  std::array<uint32_t, mapformat::kClassCount> labelBases_{};
  Mutex tileMutex_;
  std::map<uint32_t, std::unique_ptr<MapSheet>> opened_ KESTRA_GUARDED_BY(tileMutex_);
};

}  // namespace kestra
