#pragma once
#include "terrain/BaseMapFile.h"

namespace kestra {

// "\tVersion: 4.1.7\r\n", the load-report line of an opened map file.
std::string MapVersionLine(uint32_t version);

// A ".map" file: one sheet, its ".elv" companion holding the grid and the elevation bands.
class MapFile : public BaseMapFile {
 public:
  explicit MapFile(std::string path) : BaseMapFile(std::move(path)) {}
  bool Open(LoadReportSink& report, std::string& error);

  bool IsHiRes() const override { return false; }
  MapArea Region() const override { return sheet_.Region(); }
  uint32_t Version() const override { return sheet_.Version(); }
  bool RaiseMaxElevation(const MapArea& area, uint16_t& inOut) override;
  void ReadClass(int featureClass, const SheetQuery& query, MapFeatureSink& sink) override;
  void ReadPoints(int labelFlags, const MapArea& area, MapFeatureSink& sink) override;
  const MapSheet& Sheet() const { return sheet_; }

 private:
  MapSheet sheet_;
};

}  // namespace kestra
