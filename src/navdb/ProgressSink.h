#pragma once
#include <string>

namespace kestra {

// Where long database work reports how far it is. False asks the work to stop.
class ProgressSink {
 public:
  virtual ~ProgressSink() = default;
  virtual bool Progress(const std::string& text, int index, int count) = 0;
};

}  // namespace kestra
