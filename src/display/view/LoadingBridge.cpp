/*
 * Passes the loader's progress and final report to the receiver as queued calls, so the loading
 * thread does not wait for them to run.
 */
#include "display/view/LoadingBridge.h"

#include <QMetaObject>
#include <utility>

namespace kestra {

LoadingBridge::LoadingBridge(QObject* receiver, ProgressCall progress, FinishCall finish)
    : receiver_(receiver), progress_(std::move(progress)), finish_(std::move(finish)) {}

bool LoadingBridge::Progress(const std::string& text, int index, int count) {
  if (stopped_) return false;
  QObject* receiver = receiver_.data();
  if (!receiver) return false;
  // The loader counts files from 0; the screen shows how many are done.
  QMetaObject::invokeMethod(receiver, [call = progress_, text, index, count] { call(count, index, text); },
                            Qt::QueuedConnection);
  // True means the call was queued, not that it has run.
  return true;
}

void LoadingBridge::Finish(const std::string& text, int /*flag*/) {
  if (stopped_) return;
  QObject* receiver = receiver_.data();
  if (!receiver) return;
  // The text is captured by value because the caller's string may be gone when the call runs.
  QMetaObject::invokeMethod(receiver, [call = finish_, text] { call(text); }, Qt::QueuedConnection);
}

}  // namespace kestra
