#include "app/ScreenshotRun.h"

#include <QApplication>
#include <QKeySequence>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QKeyEvent>
#include <QTimer>
#include <cstdio>

#include "app/CKestraApp.h"
#include "app/CMainFrame.h"
#include "display/map/PngFile.h"
#include "display/shell/qt/CKestraView.h"
#include "nav/CKestraDoc.h"
#include "nav/CommandIds.h"

namespace kestra {

std::optional<QKeyCombination> KeyFromName(const std::string& name) {
  QKeySequence sequence = QKeySequence::fromString(QString::fromStdString(name), QKeySequence::PortableText);
  if (sequence.count() != 1) return std::nullopt;
  QKeyCombination key = sequence[0];
  if (key.key() == Qt::Key_unknown || key.key() == 0) return std::nullopt;
  // "Shift" alone parses as a modifier with no key: not a key press of its own.
  if (key.key() == Qt::Key_Shift || key.key() == Qt::Key_Control || key.key() == Qt::Key_Alt ||
      key.key() == Qt::Key_Meta)
    return std::nullopt;
  return key;
}

QString KeyText(QKeyCombination key) {
  const Qt::KeyboardModifiers held = key.keyboardModifiers();
  if (held & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return {};
  const int code = key.key();
  switch (code) {
    case Qt::Key_Return: case Qt::Key_Enter: return QStringLiteral("\r");
    case Qt::Key_Tab: return QStringLiteral("\t");
    case Qt::Key_Backspace: return QStringLiteral("\b");
    case Qt::Key_Escape: return QStringLiteral("\x1b");
    default: break;
  }
  if (code < 0x20 || code > 0x7e) return {};
  QChar typed(code);
  return (held & Qt::ShiftModifier) ? typed.toUpper() : typed.toLower();
}

std::string CheckScript(const std::vector<ScriptStep>& steps, const CommandRouter& router) {
  for (const ScriptStep& step : steps) {
    if (!step.key.empty() && !KeyFromName(step.key)) return "--keys: unknown key name " + step.key;
    if (step.key.empty() && !router.Handles(step.command))
      return "--command: unknown command " + std::to_string(step.command);
  }
  return {};
}

ScreenshotRun::ScreenshotRun(CKestraApp& app, StartOptions options, std::function<void(int)> finished)
    : QObject(&app.View()), app_(app), options_(std::move(options)), finished_(std::move(finished)) {
  if (options_.windowWidth > 0) {
    // A size asked for wins over the placement of the last run, maximized or not.
    app_.Frame().setWindowState(Qt::WindowNoState);
    app_.Frame().resize(options_.windowWidth, options_.windowHeight);
  }
  connect(&app_.View(), &CKestraView::Ready, this, &ScreenshotRun::Begin);
  // Queued: a step may open a modal dialog, which must not run inside the tick that sent it.
  connect(&app_.View(), &CKestraView::Ticked, this, &ScreenshotRun::OnTicked, Qt::QueuedConnection);
}

void ScreenshotRun::Begin() {
  if (options_.simulator && !app_.Doc().SimulatorOn()) app_.Router().Execute(cmd::kSimulator);
  if (options_.page) {
    app_.View().Pages().SetPage(*options_.page);
    // Auto-view would choose its own page at once; the page asked for stays for 30 s.
    app_.View().Pages().SuspendAutoZoom();
  }
  app_.Frame().UpdateCommandStates();
  QTimer::singleShot(static_cast<int>(options_.afterSeconds * 1000), this, [this] {
    timeUp_ = true;
    FinishIfDone();
  });
}

void ScreenshotRun::OnTicked() {
  tickSinceLastStep_ = true;
  if (nextStep_ < options_.steps.size()) {
    tickSinceLastStep_ = false;
    RunStep(options_.steps[nextStep_++]);  // may not return before a dialog it opens is closed
    return;
  }
  FinishIfDone();
}

void ScreenshotRun::RunStep(const ScriptStep& step) {
  if (step.key.empty()) {
    if (!app_.Router().Execute(step.command))
      std::fprintf(stderr, "kestra: command %d is not available now\n", step.command);
    app_.Frame().UpdateCommandStates();
    return;
  }
  QKeyCombination key = *KeyFromName(step.key);
  // A closed dialog hands the activation back to the main window, as a window manager does.
  if (!QApplication::activeWindow() && !QApplication::activeModalWidget()) {
    app_.Frame().activateWindow();
    QApplication::processEvents();
  }
  // As typed: to the widget that has the keyboard (a grab, an open popup, the focus, the
  // active window), in that order. A key press sent this way goes through the shortcuts
  // first, as one from the window system does.
  QWidget* target = QWidget::keyboardGrabber();
  if (!target) {
    if (QWidget* popup = QApplication::activePopupWidget())
      target = popup->focusWidget() ? popup->focusWidget() : popup;
  }
  if (!target) target = QApplication::focusWidget();
  if (!target) target = QApplication::activeWindow();
  if (!target) target = &app_.Frame();
  const QString text = KeyText(key);
  QPointer<QWidget> receiver(target);
  QKeyEvent press(QEvent::KeyPress, key.key(), key.keyboardModifiers(), text);
  QApplication::sendEvent(receiver, &press);
  // The press may have closed the widget (Escape, OK).
  if (!receiver) return;
  QKeyEvent release(QEvent::KeyRelease, key.key(), key.keyboardModifiers(), text);
  QApplication::sendEvent(receiver, &release);
}

void ScreenshotRun::FinishIfDone() {
  if (done_ || !timeUp_ || nextStep_ < options_.steps.size() || !tickSinceLastStep_) return;
  done_ = true;
  int exitCode = 0;
  if (std::string error; !WritePngFile(Picture().toImage(), options_.screenshot, error)) {
    std::fprintf(stderr, "kestra: %s\n", error.c_str());
    exitCode = 1;
  }
  if (finished_) finished_(exitCode);
}

QPixmap ScreenshotRun::Picture() const {
  QPixmap picture = app_.Frame().grab();
  // A dialog left open by the script is in the picture where it stands over the window.
  QWidget* dialog = QApplication::activeModalWidget();
  if (!dialog) dialog = QApplication::activePopupWidget();
  if (dialog && dialog != &app_.Frame() && dialog->isVisible()) {
    QPainter painter(&picture);
    painter.drawPixmap(dialog->geometry().topLeft() - app_.Frame().geometry().topLeft(), dialog->grab());
  }
  return picture;
}

}  // namespace kestra
