#pragma once
#include <string>

namespace kestra {

// Where opening the base-map files writes its lines of the load-status report.
class LoadReportSink {
 public:
  virtual ~LoadReportSink() = default;
  virtual void Append(const std::string& text) = 0;
};

// The loader's progress callback; false once the user has asked to stop loading.
class MapProgressSink {
 public:
  virtual ~MapProgressSink() = default;
  virtual bool Progress(const std::string& text, int index, int count) = 0;
};

}  // namespace kestra
