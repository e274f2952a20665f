#include "display/model/LoadingProgress.h"

#include <algorithm>

#include "core/StringTable.h"

namespace kestra {
namespace {


// Lower case of Windows-1252 text: ASCII and the accented capitals.
std::string Lower(std::string text) {
  for (char& c : text) {
    unsigned char u = static_cast<unsigned char>(c);
    if ((u >= 'A' && u <= 'Z') || (u >= 0xC0 && u <= 0xDE && u != 0xD7)) c = static_cast<char>(u + 0x20);
  }
  return text;
}

}  // namespace

void LoadingProgress::Progress(int total, int done, const std::string& text) {
  text_ = text;
  percent_ = 100;
  const std::string prefix = LoadString(strings::kLoading) + " ";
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

}  // namespace kestra
