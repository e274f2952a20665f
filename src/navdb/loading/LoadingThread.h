#pragma once
#include <atomic>
#include <thread>

#include "navdb/loading/DatabaseLoader.h"

namespace kestra {

class NavDatabase;
class UserFixList;

// The background start-up load: LoadAll, then the pilot's UserFix.NDB into the user-fix list,
// then the loaded mark. The "IcaoPrefix" option is read and filled by the owner on its own
// thread (IcaoLetterFromSettings before Start, FillIcaoPrefixSetting with DatabaseLetter()
// once loaded), since the settings store belongs to the user-interface thread.
class LoadingThread {
 public:
  LoadingThread(NavDatabase& database, UserFixList& userFixes, LoadProgressSink& sink,
                DatabaseLoader::Options options);
  // Waits for the thread: the database and the list outlive it.
  ~LoadingThread();
  LoadingThread(const LoadingThread&) = delete;
  LoadingThread& operator=(const LoadingThread&) = delete;

  // Starts the load once; later calls do nothing.
  void Start(char letter);
  void Wait();
  bool Loaded() const { return loaded_.load(); }
  // The database's ICAO letter, known once loaded.
  char DatabaseLetter() const { return databaseLetter_.load(); }

 private:
  void Run(char letter);

  NavDatabase& database_;
  UserFixList& userFixes_;
  LoadProgressSink& sink_;
  DatabaseLoader loader_;
  std::thread thread_;
  std::atomic<bool> loaded_{false};
  std::atomic<char> databaseLetter_{0};
};

}  // namespace kestra
