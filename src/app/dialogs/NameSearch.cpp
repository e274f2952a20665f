/*
 * Searches names on a background thread, always for the latest text. Search leaves the text and
 * position under the lock and signals the stop event; Run takes them, lets Find query the database
 * once per spelling, and reports unless a newer text or the end has come meanwhile. The flags
 * decide what happens next, while the event only cuts a running query short.
 */
#include "app/dialogs/NameSearch.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdio>

#include "core/Numbers.h"
#include "core/ProcessState.h"
#include "core/TextCase.h"
#include "core/Units.h"

namespace kestra {

namespace {

bool IsNavaid(const NavRecord& record) {
  const int type = record.GetType();
  return (type & (kTypeVor | kTypeNdb | kTypeFix)) != 0 && (type & kTypeSite) == 0;
}

}  // namespace

// The order is the order of the search, and repeats are dropped: "o'hare" gives "o'hare", "O'HARE"
// and "O'Hare", the apostrophe starting a new word.
std::vector<std::string> NameSpellings(std::string_view typed) {
  // ASCII letters only, whatever the process locale: the names are Windows-1252 bytes, which a
  // single-byte locale of another script would turn into other letters.
  const std::string upper = AsciiUpper(typed), lower = AsciiLower(typed);
  std::string words(typed);
  bool wordStart = true;
  for (char& c : words) {
    c = wordStart ? AsciiUpper(c) : AsciiLower(c);
    const bool letterOrDigit = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    wordStart = !letterOrDigit;
  }
  std::vector<std::string> spellings;
  for (const std::string& s : {std::string(typed), upper, words, lower})
    if (std::find(spellings.begin(), spellings.end(), s) == spellings.end()) spellings.push_back(s);
  return spellings;
}

bool NoMatchHintDue(const std::string& text, size_t resultCount) {
  std::atomic<bool>& foundOnce = ProcessState::Get().nameSearchFoundOnce;
  if (resultCount > 0) foundOnce = true;
  return resultCount == 0 && !foundOnce && text.size() > 2;
}

void ResetNoMatchHint() { ProcessState::Get().nameSearchFoundOnce = false; }

// The thread starts in the initialiser list, so thread_ has to stay the last member: Run uses the
// others at once.
NameSearch::NameSearch(Searcher searcher, Report report, DistanceUnit unit)
    : searcher_(std::move(searcher)), report_(std::move(report)), unit_(unit), thread_([this] { Run(); }) {}

// quit_ is set before the event. Run resets the event only under the lock and after seeing quit_
// false, so this signal cannot be wiped out.
NameSearch::~NameSearch() {
  {
    MutexLock lock(searchLock_);
    quit_ = true;
  }
  stopEvent_.Set();
  wake_.NotifyAll();
  thread_.join();
}

void NameSearch::Search(const std::string& text, const GeoPoint& position) {
  stopEvent_.Set();
  {
    MutexLock lock(searchLock_);
    searchText_ = text;
    searchPosition_ = position;
    pending_ = true;
  }
  wake_.NotifyAll();
}

void NameSearch::Run() {
  for (;;) {
    std::string text;
    GeoPoint position;
    {
      MutexLock lock(searchLock_);
      while (!quit_ && !pending_) wake_.Wait(searchLock_);
      if (quit_) return;
      pending_ = false;
      text = searchText_;
      position = searchPosition_;
      // Cleared under the lock: a text given from now on sets it again.
      stopEvent_.Reset();
    }
    bool stopped = false;
    std::vector<NameMatch> matches = Find(text, position, stopped);
    {
      MutexLock lock(searchLock_);
      // A newer text (or the end) makes these results stale.
      if (stopped || pending_ || quit_) continue;
    }
    // Called with the lock released, so a slow receiver does not hold up Search.
    report_(text, matches);
  }
}

std::vector<NameMatch> NameSearch::Find(const std::string& text, const GeoPoint& position, bool& stopped) {
  std::vector<std::unique_ptr<NavRecord>> found;
  if (!text.empty()) {
    for (const std::string& spelling : NameSpellings(text)) {
      if (stopEvent_.IsSet()) break;
      std::vector<std::unique_ptr<NavRecord>> some;
      searcher_(spelling, kMaxResults, some, &stopEvent_);
      for (auto& record : some) {
        const bool known = std::any_of(found.begin(), found.end(), [&](const auto& r) {
          return std::string_view(r->GetKey()) == record->GetKey();
        });
        // A record brought by an earlier spelling must not take a second place.
        if (!known) found.push_back(std::move(record));
      }
    }
  }
  stopped = stopEvent_.IsSet();
  if (stopped) return {};
  // Navaids before airports, each in the order the search found them.
  std::stable_partition(found.begin(), found.end(), [](const auto& r) { return IsNavaid(*r); });
  std::vector<NameMatch> matches;
  // Cut to the limit only after the sorting, so a navaid from a late spelling can still displace
  // an airport.
  for (size_t i = 0; i < found.size() && i < kMaxResults; ++i) matches.push_back(MatchOf(*found[i], position, unit_));
  return matches;
}

}  // namespace kestra
