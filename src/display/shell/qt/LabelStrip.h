#pragma once
#include <QObject>
#include <functional>
#include <string>
#include <vector>

#include "display/common/ColorTable.h"
#include "display/common/DisplayFonts.h"
#include "display/common/LabelBox.h"
#include "display/shell/HintLabel.h"
#include "display/shell/MessageLabel.h"

class QLabel;
class QWidget;

namespace kestra {

// The message and hint labels at the window's bottom, children of the window: what the
// message and hint logic says, placed so that neither covers the other nor what the page keeps
// free. A click on a label hides it.
class LabelStrip : public QObject {
 public:
  // What the hint must leave free on the page as now drawn.
  using KeepOut = std::function<std::vector<LabelBox>()>;

  LabelStrip(QWidget& window, MessageLabel& messages, HintLabel& hints, KeepOut keepOut);

  // After a colour-scheme or font change.
  void ApplyColours(const ColorTable& colors, const DisplayFonts& fonts);

  void ShowMessage(const std::string& text, bool append);
  void ShowHint(int stringId);
  void ShowToast(const std::string& text);
  // The labels as the logic has them now.
  void Sync();

  QLabel* MessageLine() const { return messageLine_; }
  QLabel* HintLine() const { return hintLine_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget& window_;
  MessageLabel& messages_;
  HintLabel& hints_;
  KeepOut keepOut_;
  QLabel* messageLine_;
  QLabel* hintLine_;
};

}  // namespace kestra
