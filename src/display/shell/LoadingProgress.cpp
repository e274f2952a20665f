/*
 * Tracks the loading screen from the first step to the pilot's "OK". Progress sets the current
 * text and percentage and gathers the names of loaded items, Report uses that list up for the
 * final text and switches to kReport, and Acknowledge then resets the percentage and marks the
 * view ready.
 */
#include "display/shell/LoadingProgress.h"

#include <algorithm>

#include "core/StringTable.h"

namespace kestra {
namespace {


// Lower case of Windows-1252 text: ASCII and the accented capitals.
std::string Lower(std::string text) {
  for (char& c : text) {
    unsigned char u = static_cast<unsigned char>(c);
    // In these ranges a small letter lies 0x20 above its capital, 0xC4 becoming 0xE4; 0xD7 is the
    // multiplication sign and has no small form.
    if ((u >= 'A' && u <= 'Z') || (u >= 0xC0 && u <= 0xDE && u != 0xD7)) c = static_cast<char>(u + 0x20);
  }
  return text;
}

}  // namespace

void LoadingProgress::Progress(int total, int done, const std::string& text) {
  text_ = text;
  percent_ = 100;
  const std::string prefix = LoadString(strings::kLoading) + " ";
  // Only texts that begin with the loading prefix enter the list, stripped of it, one per line.
  if (text.rfind(prefix, 0) == 0) loadedList_ += text.substr(prefix.size()) + "\n";
  bool computed = false;
  if (total != 0) {
    // A count beyond its total must not fill the bar past its end or pass for the report.
    long long share = static_cast<long long>(done) * 100 / total;
    percent_ = static_cast<int>(std::clamp<long long>(share, 0, 100));
    computed = true;
  }
  if (text == "DONE") {
    text_.clear();
    percent_ = 100;
  } else if (computed && percent_ == 100) {
    // A computed 100 is held at 99, so the last step doesn't look finished before "DONE" arrives.
    percent_ = 99;
  }
}

void LoadingProgress::Report(const std::string& reportText) {
  text_ = Lower(loadedList_) + reportText;
  loadedList_.clear();
  percent_ = kReport;
}

void LoadingProgress::Acknowledge() {
  percent_ = 0;
  viewReady_ = true;
}

LoadingProgress::ReportLayout LoadingProgress::LayOutReport(int width, int height, int dotsPerInch, int headingHeight) {
  auto units = [dotsPerInch](int u) { return u * dotsPerInch / 96; };
  ReportLayout l;
  l.heading = {0, units(50), width, headingHeight};
  const int buttonTop = height - units(35);
  l.okButton = {(width - units(50)) / 2, buttonTop, units(40), units(20)};
  l.statusButton = {width - units(20), buttonTop, units(15), units(20)};
  const int top = l.heading.y + headingHeight + 10;
  // At 96 dpi, height 480 and heading height 30, the buttons start at 445 and the text at 90,
  // leaving it 345 px. In a very low window the height stops at 0 instead of turning negative.
  l.text = {10, top, width - 20, std::max(0, buttonTop - 10 - top)};
  return l;
}

}  // namespace kestra
