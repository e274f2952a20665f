#pragma once
#include <string>

#include "navdb/loading/BaseMapLoader.h"

namespace kestra {

class BaseMapSet;

// The base-map step of the database loading: opens the ".hi.map" and ".map" files of the
// data folders into the base-map set (the navigation database's, NavDatabase::BaseMap()),
// with the loading's progress and report, and returns the set's summary
// ("Map-files Loaded: <n>" and the errors).
class MapFileLoader : public BaseMapLoader {
 public:
  // `searchPath`: ";"-separated folders, empty for the data search path.
  MapFileLoader(BaseMapSet& set, std::string searchPath = {});
  std::string Load(ReportOutput& report, ProgressSink& sink) override;

 private:
  BaseMapSet& set_;
  std::string searchPath_;
};

}  // namespace kestra
