#pragma once
#include <QImage>
#include <QPainter>
#include <QSize>
#include <functional>
#include <string>

#include "display/common/ColorTable.h"
#include "display/common/DisplayFonts.h"
#include "display/pages/satellite/SkyPlot.h"
#include "display/shell/LoadingProgress.h"
#include "display/shell/qt/StartupPainter.h"

class QPushButton;
class QWidget;

namespace kestra {

class LoadReportPane;

// The screens before the pages: the disclaimer, the loading screen with its progress, the load
// report with its scrolling text and its "OK" and "?" buttons (children of the window), and
// the receiver's status over the splash while no receiver has been found.
class StartupScreens {
 public:
  // `acknowledge` is the report's "OK", `openStatusFile` its "?".
  StartupScreens(QWidget& window, LoadingProgress& loading, const ColorTable& colors, const DisplayFonts& fonts,
                 int dotsPerInch, std::function<void()> acknowledge, std::function<void()> openStatusFile);
  // After a colour-scheme or font change.
  void Rebuild(const DisplayFonts& fonts) { painter_.Rebuild(fonts); }

  // The disclaimer, modal; true when the pilot accepts it.
  bool AskDisclaimer();
  // After the disclaimer: a report that came meanwhile takes the keys again.
  void AfterDisclaimer();

  // The loading thread's reports.
  void Progress(int total, int done, const std::string& text);
  void Report(const std::string& report);
  // The report's buttons, "OK" with the keys.
  void ShowButtons();
  // "OK": the report and its buttons go.
  void Acknowledged();
  // After a resize.
  void Place();

  void DrawLoading(QPainter& p, QSize client);
  void DrawReceiverStatus(QPainter& p, QSize client, const SkyInput& sky) { painter_.DrawStatus(p, client, sky); }

  QPushButton* OkButton() const { return okButton_; }
  QPushButton* StatusButton() const { return statusButton_; }
  LoadReportPane* ReportPane() const { return reportPane_; }

 private:
  QWidget& window_;
  LoadingProgress& loading_;
  int dotsPerInch_;
  StartupPainter painter_;
  QPushButton* okButton_;
  LoadReportPane* reportPane_;  // the report's scrolling text
  QPushButton* statusButton_;
};

}  // namespace kestra
