#pragma once
#include <string>

#include "navdb/text/ReportOutput.h"

namespace kestra {

class ProgressSink;

// The base-map step of the database loading: opens the regional base-map files, writes its
// lines to the report and returns its summary text.
class BaseMapLoader {
 public:
  virtual ~BaseMapLoader() = default;
  virtual std::string Load(ReportOutput& report, ProgressSink& sink) = 0;
};

// No base map: an empty set, nothing reported.
class NoBaseMap : public BaseMapLoader {
 public:
  std::string Load(ReportOutput&, ProgressSink&) override { return {}; }
};

}  // namespace kestra
