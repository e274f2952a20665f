/*
 * Wraps each report of the loading thread in a closure and posts it to a queue object that lives
 * on the receiver's thread.
 */
#include "display/shell/qt/LoadingBridge.h"

#include <QThread>
#include <utility>

namespace kestra {

LoadingBridge::LoadingBridge(QObject* receiver, ProgressCall progress, FinishCall finish)
    : receiver_(receiver),
      progress_(std::move(progress)),
      finish_(std::move(finish)),
      calls_(std::make_unique<QueuedCalls>()) {
  if (receiver) calls_->moveToThread(receiver->thread());
}

bool LoadingBridge::Progress(const std::string& text, int index, int count) {
  if (stopped_) return false;
  // The loader counts files from 0; the screen shows how many are done.
  calls_->Post([this, text, index, count] {
    // Tested when the call runs, not when it is posted, because the receiver may be destroyed in
    // between.
    if (receiver_) progress_(count, index, text);
  });
  return true;
}

void LoadingBridge::Finish(const std::string& text, int /*flag*/) {
  if (stopped_) return;
  calls_->Post([this, text] {
    if (receiver_) finish_(text);
  });
}

}  // namespace kestra
