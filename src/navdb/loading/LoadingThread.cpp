/*
 * Runs the database load and then the user-fix load on one background thread, and publishes the
 * result through two atomics that other threads may poll.
 */
#include "navdb/loading/LoadingThread.h"

#include "core/FileFinder.h"
#include "navdb/NavDatabase.h"
#include "navdb/loading/UserFixList.h"

namespace kestra {

LoadingThread::LoadingThread(NavDatabase& database, UserFixList& userFixes,
                             LoadProgressSink& sink, DatabaseLoader::Options options)
    : database_(database), userFixes_(userFixes), sink_(sink), loader_(database, std::move(options)) {}

LoadingThread::~LoadingThread() { Wait(); }

void LoadingThread::Start(char letter) {
  // joinable covers a load that is running or not yet joined, and loaded_ one that Wait has
  // already joined.
  if (thread_.joinable() || loaded_.load()) return;
  thread_ = std::thread([this, letter] { Run(letter); });
}

void LoadingThread::Wait() {
  if (thread_.joinable()) thread_.join();
}

void LoadingThread::Run(char letter) {
  loader_.LoadAll(letter, sink_);
  // Stored before loaded_, so a thread that sees Loaded() return true also reads the final letter.
  databaseLetter_.store(database_.GetIcaoLetter());
  FileFinder finder(loader_.SearchPath(), "UserFix.NDB");
  std::string path;
  // Just the first UserFix.NDB found along the search path is read.
  if (finder.Next(path, true)) {
    // As for the other text files, a file that cannot be opened says so in the report.
    if (std::string error = userFixes_.Load(path, loader_.Report()); !error.empty())
      loader_.Report().Append("  " + error + "\r\n\r\n");
  }
  loaded_.store(true);
}

}  // namespace kestra
