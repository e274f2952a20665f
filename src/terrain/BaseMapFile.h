#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/ReadOnlyFile.h"
#include "terrain/ElevationFile.h"
#include "terrain/MapArea.h"
#include "terrain/MapFeatureSink.h"
#include "terrain/MapLoadSinks.h"
#include "terrain/MapSheet.h"

namespace kestra {

// One opened base-map file (".map" or ".hi.map") with its elevation companion: a handle for
// feature data, one for label texts, and its place in the base-map set (label identifiers
// carry it).
class BaseMapFile {
 public:
  virtual ~BaseMapFile() = default;
  BaseMapFile(const BaseMapFile&) = delete;
  BaseMapFile& operator=(const BaseMapFile&) = delete;

  // Opens a ".hi.map" or a ".map" file by its name's ending (letter case ignored). Null with
  // `error` = "<title>: <text>" when it cannot be used; report lines go to `report`.
  static std::unique_ptr<BaseMapFile> Open(const std::string& path, LoadReportSink& report, std::string& error);
  static bool IsHiResName(const std::string& path);

  virtual bool IsHiRes() const = 0;
  virtual MapArea Region() const = 0;
  virtual uint32_t Version() const = 0;
  // Raises `inOut` by the maximum-elevation grid cells the area touches; false when the
  // area misses the file's region.
  virtual bool RaiseMaxElevation(const MapArea& area, uint16_t& inOut) = 0;
  virtual void ReadClass(int featureClass, const SheetQuery& query, MapFeatureSink& sink) = 0;
  // Populated-place labels for the point-label flags of the class (1, 2: .map; 4, 8: .hi.map).
  virtual void ReadPoints(int labelFlags, const MapArea& area, MapFeatureSink& sink) = 0;

  const std::string& Path() const { return path_; }
  // The file name without its folder, as the load report names it.
  std::string Title() const;
  bool HasElevation() const { return elevation_.HasFile(); }
  const ElevationFile& Elevation() const { return elevation_; }
  const ReadOnlyFile& Data() const { return data_; }
  uint32_t Index() const { return index_; }
  void SetIndex(uint32_t index) { index_ = index; }
  // The text at a byte offset of the file: at most 127 bytes, up to a zero byte.
  std::string ReadLabel(uint32_t offset) const;

 protected:
  explicit BaseMapFile(std::string path) : path_(std::move(path)) {}
  // Opens both handles; false with "<title>: Open error".
  bool OpenHandles(std::string& error);
  std::string Titled(const std::string& text) const { return Title() + ": " + text; }

  std::string path_;
  ReadOnlyFile data_;
  ReadOnlyFile labels_;
  ElevationFile elevation_;
  uint32_t index_ = 0;
};

}  // namespace kestra
