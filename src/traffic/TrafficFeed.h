#pragma once
#include <cstddef>
#include <deque>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/Mutex.h"
#include "traffic/TrafficReport.h"

namespace kestra {

using TrafficMessage = std::variant<TrafficReport, OwnshipReport>;

// Carries traffic from the ports' I/O threads to the display tick, which takes everything
// that came since the last tick in the order it came. Any thread may push.
class TrafficFeed {
 public:
  // Beyond this many waiting messages the oldest go: a stalled tick must not grow memory, and
  // the newest report of a target is the one that counts.
  static constexpr size_t kMaxWaiting = 2048;

  void Push(TrafficMessage message);
  // A $PFLAU or $PFLAA sentence (with its checksum): true when it was one and made a report.
  bool OfferFlarmSentence(std::string_view sentence);
  std::vector<TrafficMessage> TakeAll();
  // Messages dropped because too many were waiting.
  size_t Dropped() const;

 private:
  mutable Mutex lock_;
  std::deque<TrafficMessage> waiting_ KESTRA_GUARDED_BY(lock_);
  size_t dropped_ KESTRA_GUARDED_BY(lock_) = 0;
};

}  // namespace kestra
