#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "core/Geodesy.h"
#include "core/Units.h"
#include "nav/RecordMatch.h"
#include "navdb/NavRecord.h"
#include "platform/Event.h"
#include "platform/Mutex.h"

namespace kestra {

// The spellings of a typed name the search tries, since names are indexed with their own
// letter case: as typed, in capitals, with each word capitalised, and in small letters,
// each once.
std::vector<std::string> NameSpellings(std::string_view typed);

// Whether an empty result deserves the hint that the database may be too old: only while no
// search of this run has shown a result yet, and for a text of more than two characters.
// Counts the results of each search shown.
bool NoMatchHintDue(const std::string& text, size_t resultCount);
// Forgets the results shown so far (a new run of the program).
void ResetNoMatchHint();

// The find dialog's background search: the last text given is searched on a thread of its
// own for navaids and airports whose names begin with it, in any letter case. A new text
// stops the search under way; only the last text's results are reported.
class NameSearch {
 public:
  static constexpr size_t kMaxResults = 4;

  // The database's name search: records whose name begins with `prefix` (navaids first), at
  // most `maxCount`; a set `stop` ends it early.
  using Searcher = std::function<void(std::string_view prefix, size_t maxCount,
                                      std::vector<std::unique_ptr<NavRecord>>& out, const Event* stop)>;
  // The results of one text, on the search thread: at most four candidates, navaids first.
  using Report = std::function<void(const std::string& text, const std::vector<NameMatch>& matches)>;

  // `unit`: of the candidates' distances.
  NameSearch(Searcher searcher, Report report, DistanceUnit unit);
  // Stops a running search and ends the thread before returning.
  ~NameSearch();
  NameSearch(const NameSearch&) = delete;
  NameSearch& operator=(const NameSearch&) = delete;

  // The pilot typed: the running search gives up and `text` is searched from `position`.
  void Search(const std::string& text, const GeoPoint& position);

 private:
  void Run();
  // The candidates of one text, empty when stopped on the way.
  std::vector<NameMatch> Find(const std::string& text, const GeoPoint& position, bool& stopped);

  Searcher searcher_;
  Report report_;
  const DistanceUnit unit_;
  // Guards the text, the position and the two flags; the thread waits on `wake_` for them.
  Mutex searchLock_;
  ConditionVariable wake_;
  std::string searchText_ KESTRA_GUARDED_BY(searchLock_);
  GeoPoint searchPosition_ KESTRA_GUARDED_BY(searchLock_);
  bool pending_ KESTRA_GUARDED_BY(searchLock_) = false;  // a text waits to be searched
  bool quit_ KESTRA_GUARDED_BY(searchLock_) = false;
  // Set by a new text or by the end: the database search under way gives up.
  Event stopEvent_{Event::Mode::kManualReset};
  std::thread thread_;
};

}  // namespace kestra
