#pragma once
#include <QObject>
#include <QPointer>
#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "display/shell/qt/QueuedCalls.h"
#include "navdb/loading/LoadProgressSink.h"

namespace kestra {

// Carries the loading thread's reports to the user-interface thread as queued calls, so the
// loading thread never touches a widget. After Stop() nothing more is passed on and the load
// is asked to end.
class LoadingBridge : public LoadProgressSink {
 public:
  using ProgressCall = std::function<void(int total, int done, const std::string& text)>;
  using FinishCall = std::function<void(const std::string& report)>;

  // The calls run on `receiver`'s thread; a receiver that is gone gets nothing.
  LoadingBridge(QObject* receiver, ProgressCall progress, FinishCall finish);

  // Loading thread.
  bool Progress(const std::string& text, int index, int count) override;
  void Finish(const std::string& text, int flag) override;

  // Any thread: the program is closing.
  void Stop() { stopped_ = true; }

 private:
  QPointer<QObject> receiver_;  // read on the receiver's thread only
  ProgressCall progress_;
  FinishCall finish_;
  std::atomic<bool> stopped_{false};
  std::unique_ptr<QueuedCalls> calls_;  // lives on the receiver's thread
};

}  // namespace kestra
