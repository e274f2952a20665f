/*
 * Turns the document's requests into Qt message boxes, window title changes and calls on the view.
 * Each method first checks the pointers set by Attach, so a request made without a window is
 * dropped, answered with false or, for a plain message, printed to the error output. Boxes run
 * through the view when there is one and directly otherwise. Text passes through FromEngine on its
 * way to Qt.
 */
#include "app/AppDocumentHost.h"

#include <QCheckBox>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <cstdio>

#include "app/CMainFrame.h"
#include "display/shell/qt/CKestraView.h"
#include "display/common/qt/QtDisplay.h"

namespace kestra {

namespace {

QMessageBox::Icon IconOf(DocumentHost::Icon icon) {
  switch (icon) {
    case DocumentHost::Icon::kStop: return QMessageBox::Critical;
    case DocumentHost::Icon::kWarning: return QMessageBox::Warning;
    case DocumentHost::Icon::kQuestion: return QMessageBox::Question;
    // Information leaves the switch and shares the final return, which also covers a value outside
    // the enumeration.
    case DocumentHost::Icon::kInformation: break;
  }
  return QMessageBox::Information;
}

// A box taller than this many lines would not fit a small screen: the rest of a long text
// (the list of an opened plan) waits under "Show Details...", where it scrolls.
constexpr int kMaxBoxLines = 12;

}  // namespace

// Both are kept as QPointer, which turns null when the widget is destroyed, so the checks in the
// other methods also hold while the window is being torn down.
void AppDocumentHost::Attach(QMainWindow* frame, CKestraView* view) {
  frame_ = frame;
  view_ = view;
}

void AppDocumentHost::MessageBox(const std::string& text, const std::string& title, Icon icon) {
  if (quiet_ || !frame_) {
    std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
    return;
  }
  const QString all = FromEngine(text);
  const QStringList lines = all.split('\n');
  QMessageBox box(IconOf(icon), FromEngine(title), all, QMessageBox::Ok, frame_);
  if (lines.size() > kMaxBoxLines) {
    // One of the twelve lines goes to the notice: a text of 30 lines shows 11 and announces 19
    // more. The details hold the full text, including the lines already shown.
    box.setText(lines.mid(0, kMaxBoxLines - 1).join('\n') +
                QString("\n... and %1 lines more under Show Details.").arg(lines.size() - kMaxBoxLines + 1));
    box.setDetailedText(all);
  }
  if (view_) view_->RunModal(box);
  else box.exec();
}

bool AppDocumentHost::AskYesNo(const std::string& text, const std::string& title) {
  // Unlike MessageBox, this prints nothing when it cannot ask; the caller just gets "No".
  if (quiet_ || !frame_) return false;
  QMessageBox box(QMessageBox::Question, FromEngine(title), FromEngine(text), QMessageBox::Yes | QMessageBox::No,
                  frame_);
  int answer = view_ ? view_->RunModal(box) : box.exec();
  return answer == QMessageBox::Yes;
}

void AppDocumentHost::SetDocumentTitle(const std::string& title) {
  if (!frame_) return;
  frame_->setWindowTitle(CMainFrame::TitleFor(FromEngine(title)));
}

void AppDocumentHost::SetModified(bool modified) {
  if (frame_) frame_->setWindowModified(modified);
}

void AppDocumentHost::RequestRepaint() {
  if (view_) view_->update();
}

void AppDocumentHost::CloseAirportDiagram() {
  if (view_) view_->CloseAirportDiagram();
}

void AppDocumentHost::ShowLayerToast(const std::string& text) {
  if (view_) view_->ShowLayerToast(text);
}

bool AppDocumentHost::WarnWithDontShowAgain(const std::string& text, const std::string& title) {
  if (quiet_ || !frame_) return false;
  QMessageBox box(QMessageBox::Warning, FromEngine(title), FromEngine(text), QMessageBox::Ok, frame_);
  auto* dontShow = new QCheckBox("Don't Show Again", &box);
  box.setCheckBox(dontShow);
  int answer = view_ ? view_->RunModal(box) : box.exec();
  // The check box belongs to the box on the stack, so it must be read before this method returns.
  return answer == QMessageBox::Ok && dontShow->isChecked();
}

void AppDocumentHost::EditModeChanged(bool on) {
  if (view_) view_->EditModeChanged(on);
}

}  // namespace kestra
