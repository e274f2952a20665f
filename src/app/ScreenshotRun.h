#pragma once
#include <QKeyCombination>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/StartOptions.h"

class QPixmap;

namespace kestra {

class CKestraApp;
class CommandRouter;

// The key a name means in Qt's portable key-name form ("Shift+Z", "Up", "F1", "+"); none for a
// name that is not one key.
std::optional<QKeyCombination> KeyFromName(const std::string& name);
// The text a key types, as a keyboard gives it: "g" for G, "G" for Shift+G, "+" for +; none
// for a key held with Ctrl, Alt or Meta or one that types nothing (Up, F1).
QString KeyText(QKeyCombination key);

// The usage error of a script: a key name that is not a key or a command number no part of
// the command routing carries out; empty when every step can run.
std::string CheckScript(const std::vector<ScriptStep>& steps, const CommandRouter& router);

// A --screenshot run after the load report: the simulator and the page asked for, then the
// script's keys and commands one per display tick (keys through the window system's key
// handling, so shortcuts and dialogs see them as typed), then the picture once the time has
// passed and a tick has drawn the last step's effect. `finished` then gets the exit code (0 the
// picture was written, 1 it was not): the program ends its event loop with it, a test only
// records it, since ending the application would end every later event loop of the process.
class ScreenshotRun : public QObject {
 public:
  ScreenshotRun(CKestraApp& app, StartOptions options, std::function<void(int exitCode)> finished);

 private:
  void Begin();
  void OnTicked();
  void RunStep(const ScriptStep& step);
  void FinishIfDone();
  QPixmap Picture() const;

  CKestraApp& app_;
  StartOptions options_;
  std::function<void(int)> finished_;
  size_t nextStep_ = 0;
  bool timeUp_ = false;
  bool tickSinceLastStep_ = true;
  bool done_ = false;
};

}  // namespace kestra
