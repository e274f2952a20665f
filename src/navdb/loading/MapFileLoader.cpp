/*
 * Hands the base-map step to BaseMapSet, translating between the loading's progress and report
 * interfaces and those of the terrain code. Each bridge holds a plain reference and forwards its
 * calls unchanged.
 */
#include "navdb/loading/MapFileLoader.h"

#include "core/DataFolders.h"
#include "navdb/ProgressSink.h"
#include "terrain/BaseMapSet.h"

namespace kestra {
namespace {

// The base-map files report through the terrain's own small interfaces.
class ProgressBridge : public MapProgressSink {
 public:
  explicit ProgressBridge(ProgressSink& sink) : sink_(sink) {}
  bool Progress(const std::string& text, int index, int count) override {
    // The answer must be passed back, since false is how a stop request reaches the map loading.
    return sink_.Progress(text, index, count);
  }

 private:
  ProgressSink& sink_;
};

class ReportBridge : public LoadReportSink {
 public:
  explicit ReportBridge(ReportOutput& report) : report_(report) {}
  void Append(const std::string& text) override { report_.Append(text); }

 private:
  ReportOutput& report_;
};

}  // namespace

MapFileLoader::MapFileLoader(BaseMapSet& set, std::string searchPath)
    : set_(set), searchPath_(std::move(searchPath)) {}

std::string MapFileLoader::Load(ReportOutput& report, ProgressSink& sink) {
  // Both bridges live on this stack frame, so they serve the set for the length of this call and
  // must not be kept by it.
  ProgressBridge progress(sink);
  ReportBridge lines(report);
  return set_.Load(searchPath_.empty() ? DataSearchPath() : searchPath_, &progress, lines);
}

}  // namespace kestra
