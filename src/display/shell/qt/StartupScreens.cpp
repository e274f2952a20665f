/*
 * Puts real widgets over a painted loading screen: the painter draws the picture, the progress and
 * the heading, while two buttons and a scrolling pane are children of the window. Progress and
 * report texts go into the shared loading state first, and painting reads them back from there. A
 * report is placed and shown by one call and its buttons by another; acknowledging it hides all
 * three widgets again.
 */
#include "display/shell/qt/StartupScreens.h"

#include <QFontMetrics>
#include <QMessageBox>
#include <QPushButton>
#include <QWidget>

#include "core/StringTable.h"
#include "display/common/qt/QtDisplay.h"
#include "display/shell/ViewCommands.h"
#include "display/shell/qt/LoadReportPane.h"

namespace kestra {

// The window and the loading state are held by reference and must outlive this object.
StartupScreens::StartupScreens(QWidget& window, LoadingProgress& loading, const ColorTable& colors,
                               const DisplayFonts& fonts, int dotsPerInch, std::function<void()> acknowledge,
                               std::function<void()> openStatusFile)
    : window_(window), loading_(loading), dotsPerInch_(dotsPerInch), painter_(colors, fonts) {
  okButton_ = new QPushButton("OK", &window);
  okButton_->setObjectName(QString("c%1").arg(view_cmd::kLoadOk));
  okButton_->setAutoDefault(true);  // Return on the focused button answers the report
  okButton_->hide();
  // With the window as the connection's context, the callback is no longer called once the window
  // is destroyed.
  QObject::connect(okButton_, &QPushButton::clicked, &window, std::move(acknowledge));
  reportPane_ = new LoadReportPane(&window);
  statusButton_ = new QPushButton("?", &window);
  statusButton_->setObjectName(QString("c%1").arg(view_cmd::kLoadStatusFile));
  statusButton_->hide();
  QObject::connect(statusButton_, &QPushButton::clicked, &window, std::move(openStatusFile));
}

bool StartupScreens::AskDisclaimer() {
  QMessageBox box(QMessageBox::Warning, QString::fromStdString(LoadString(strings::kDisclaimerTitle)),
                  QString::fromStdString(LoadString(strings::kDisclaimerText)), QMessageBox::NoButton, &window_);
  box.setObjectName("Disclaimer");
  QPushButton* accept =
      box.addButton(QString::fromStdString(LoadString(strings::kDisclaimerAccept)), QMessageBox::AcceptRole);
  box.addButton("&Decline", QMessageBox::RejectRole);
  box.setDefaultButton(accept);
  box.exec();
  // With custom buttons the return value of exec() does not say which was pressed, so the button
  // itself is compared; any other way out counts as declining.
  return box.clickedButton() == accept;
}

void StartupScreens::AfterDisclaimer() {
  if (window_.window()) window_.window()->activateWindow();
  // The message box runs its own event loop, so the report's button may have appeared behind it.
  if (okButton_->isVisible()) okButton_->setFocus();
}

void StartupScreens::Progress(int total, int done, const std::string& text) {
  loading_.Progress(total, done, text);
  // Just the strip that changes: 50 pixels of text above a 15-pixel bar. In a window 480 high that
  // is y = 130 to 195.
  window_.update(0, window_.height() / 2 - 110, window_.width(), 65);
}

void StartupScreens::Report(const std::string& report) {
  loading_.Report(report);
  // Placed first, because the pane's geometry is read below and handed to ShowReport.
  Place();
  QString text = FromEngine(loading_.Text());
  text.remove('\r');
  reportPane_->ShowReport(text, painter_.Font(DisplayFonts::kNormal), reportPane_->geometry());
}

void StartupScreens::ShowButtons() {
  okButton_->show();
  statusButton_->show();
  okButton_->setFocus();
}

void StartupScreens::Acknowledged() {
  okButton_->hide();
  statusButton_->hide();
  reportPane_->hide();
}

void StartupScreens::Place() {
  // Measured in the font the painter uses for the heading, so that the widgets and the painted
  // heading come from the same layout.
  const int headingHeight = QFontMetrics(painter_.Font(DisplayFonts::kLarge)).height();
  const LoadingProgress::ReportLayout l =
      LoadingProgress::LayOutReport(window_.width(), window_.height(), dotsPerInch_, headingHeight);
  auto rect = [](const LabelBox& b) { return QRect(b.x, b.y, b.width, b.height); };
  okButton_->setGeometry(rect(l.okButton));
  statusButton_->setGeometry(rect(l.statusButton));
  reportPane_->setGeometry(rect(l.text));
}

void StartupScreens::DrawLoading(QPainter& p, QSize client) { painter_.DrawLoading(p, client, loading_, dotsPerInch_); }

}  // namespace kestra
