/*
 * A bounded queue under one mutex: producers push reports, and the consumer empties it in one
 * step. FLARM sentences are parsed and converted before Push takes the lock, so parsing holds up
 * no other thread.
 */
#include "traffic/TrafficFeed.h"

#include "traffic/FlarmSentences.h"
#include "traffic/TrafficReports.h"

namespace kestra {

void TrafficFeed::Push(TrafficMessage message) {
  MutexLock lock(lock_);
  if (waiting_.size() >= kMaxWaiting) {
    waiting_.pop_front();
    ++dropped_;
  }
  waiting_.push_back(std::move(message));
}

bool TrafficFeed::OfferFlarmSentence(std::string_view sentence) {
  if (sentence.starts_with("$PFLAA,")) {
    std::optional<flarm::Target> target = flarm::ParsePflaa(sentence);
    if (!target) return false;
    Push(TrafficFromFlarm(*target));
    return true;
  }
  if (sentence.starts_with("$PFLAU,")) {
    std::optional<flarm::Status> status = flarm::ParsePflau(sentence);
    if (!status) return false;
    // A parsed $PFLAU counts as taken even when its alarm yields no report, as with an obstacle.
    if (std::optional<TrafficReport> alarm = TrafficFromFlarmAlarm(*status)) Push(std::move(*alarm));
    return true;
  }
  return false;
}

std::vector<TrafficMessage> TrafficFeed::TakeAll() {
  MutexLock lock(lock_);
  // Moving out and clearing share one lock, so no message can slip in between and be lost.
  std::vector<TrafficMessage> taken(std::make_move_iterator(waiting_.begin()), std::make_move_iterator(waiting_.end()));
  waiting_.clear();
  return taken;
}

size_t TrafficFeed::Dropped() const {
  MutexLock lock(lock_);
  return dropped_;
}

}  // namespace kestra
