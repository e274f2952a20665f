#pragma once
#include <string>

#include "terrain/MapLoadSinks.h"

namespace kestra {

// A report that keeps its text, for tools and tests.
class StringReportSink : public LoadReportSink {
 public:
  void Append(const std::string& text) override { text_ += text; }
  const std::string& Text() const { return text_; }

 private:
  std::string text_;
};

}  // namespace kestra
