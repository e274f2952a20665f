/*
 * On each update, moves traffic reports from two feeds into one table and makes the picture from
 * it. A single test decides whether a separate port is read, and its result both steers the port
 * link and selects the feed, so the two agree within a tick.
 */
#include "nav/TrafficWatch.h"

#include "core/SettingsStore.h"

namespace kestra {

TrafficWatch::TrafficWatch(SettingsStore& settings, const TickClock& clock)
    : clock_(clock), options_(TrafficOptions::Read(settings)), channel_(&settings, clock), link_(channel_, portFeed_, clock) {}

TrafficWatch::~TrafficWatch() { link_.Supervise({}); }

bool TrafficWatch::ReadsOwnPort(const std::string& receiverPort) const {
  return options_.source == TrafficOptions::Source::kOwnPort && !options_.port.empty() &&
         options_.port != receiverPort;
}

void TrafficWatch::SetOptions(const TrafficOptions& options) {
  if (options.source != options_.source || options.port != options_.port) table_.Clear();
  options_ = options;
}

void TrafficWatch::Update(const OwnshipState& own, const std::string& receiverPort) {
  const bool ownPort = ReadsOwnPort(receiverPort);
  link_.Supervise(ownPort ? options_.port : std::string());
  // Both feeds are emptied whatever the source, so a later change of source does not bring in
  // reports that piled up before.
  std::vector<TrafficMessage> fromReceiver = receiverFeed_.TakeAll();
  std::vector<TrafficMessage> fromPort = portFeed_.TakeAll();
  const Tick now = clock_.Now();
  switch (options_.source) {
    case TrafficOptions::Source::kOff:
      table_.Clear();
      break;
    case TrafficOptions::Source::kReceiverPort:
      table_.ApplyAll(fromReceiver, now);
      break;
    case TrafficOptions::Source::kOwnPort:
      // With no port named, or the receiver's own port named, the receiver's feed serves instead.
      table_.ApplyAll(ownPort ? fromPort : fromReceiver, now);
      break;
  }
  picture_ = table_.Picture(own, TrafficFilter{options_.bandFt, options_.alertsOn}, now);
}

}  // namespace kestra
