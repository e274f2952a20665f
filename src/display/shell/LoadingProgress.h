#pragma once
#include <string>

#include "display/common/LabelBox.h"

namespace kestra {

// What the loading screen shows while the databases load, and the load report after it:
// the current step, the list of loaded items, and the progress (0..100, or kReport while the
// report waits for the pilot's "OK").
class LoadingProgress {
 public:
  static constexpr int kReport = 200;

  // One progress report of the loading thread: `done` of `total` steps (total 0 = unknown).
  void Progress(int total, int done, const std::string& text);
  // End of loading: the loaded items, in lower case, followed by the report text.
  void Report(const std::string& reportText);
  // "OK" on the report: the view is ready and the tick may start.
  void Acknowledge();

  const std::string& Text() const { return text_; }
  const std::string& LoadedList() const { return loadedList_; }
  int Percent() const { return percent_; }
  bool ShowingReport() const { return percent_ == kReport; }
  bool ViewReady() const { return viewReady_; }
  // Filled width of the 220-pixel progress bar.
  int BarWidth() const { return percent_ > 100 ? 0 : static_cast<int>(2.2 * percent_); }

  // Where the report screen's parts go, in client pixels: the heading 50/96 inch below the
  // top, the "OK" and "?" buttons 35/96 inch above the bottom, and the report's text between
  // them, 10 px from either, so that the text never runs under a button.
  struct ReportLayout {
    LabelBox heading;
    LabelBox text;
    LabelBox okButton;
    LabelBox statusButton;
  };
  static ReportLayout LayOutReport(int width, int height, int dotsPerInch, int headingHeight);

 private:
  std::string text_;
  std::string loadedList_;
  int percent_ = 0;
  bool viewReady_ = false;
};

}  // namespace kestra
