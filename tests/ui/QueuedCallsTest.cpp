#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThread>
#include <memory>
#include <thread>
#include <vector>

#include "display/shell/qt/QueuedCalls.h"

namespace kestra {
namespace {

// Calls posted from a worker thread run on the object's thread, in the order posted, once
// its events are handled; calls still waiting when the object goes never run.
TEST(QueuedCallsTest, WorkerCallsRunInOrderOnTheOwnersThreadOrNotAtAll) {
  auto calls = std::make_unique<QueuedCalls>();
  std::vector<int> ran;  // touched on this thread only
  bool allHere = true;
  QThread* here = QThread::currentThread();
  std::thread worker([&] {
    for (int i = 0; i < 50; ++i) {
      calls->Post([&ran, &allHere, here, i] {
        allHere = allHere && QThread::currentThread() == here;
        ran.push_back(i);
      });
    }
  });
  worker.join();
  EXPECT_TRUE(ran.empty()) << "nothing runs before the owner's events are handled";
  QCoreApplication::sendPostedEvents(calls.get());
  ASSERT_EQ(ran.size(), 50u);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(ran[i], i);
  EXPECT_TRUE(allHere);

  std::thread late([&] { calls->Post([&ran] { ran.push_back(-1); }); });
  late.join();
  calls.reset();
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(ran.size(), 50u) << "a call waiting when its object went must not run";
}

}  // namespace
}  // namespace kestra
