#pragma once
#include <string>

#include "gps/SerialChannel.h"
#include "gps/TrafficPortLink.h"
#include "platform/Clock.h"
#include "traffic/TrafficFeed.h"
#include "traffic/TrafficOptions.h"
#include "traffic/TrafficPicture.h"
#include "traffic/TrafficTable.h"

namespace kestra {

class SettingsStore;

// The document's traffic: the feed the receiver's port fills (FLARM sentences, a GDL 90 port),
// the port of a traffic box of its own when the pilot chose one, the table, and the picture of
// this tick that every page draws. Main thread; the feeds take reports from the ports' threads.
class TrafficWatch {
 public:
  TrafficWatch(SettingsStore& settings, const TickClock& clock);
  ~TrafficWatch();
  TrafficWatch(const TrafficWatch&) = delete;
  TrafficWatch& operator=(const TrafficWatch&) = delete;

  // Where the receiver's port and line parser send their traffic.
  TrafficFeed& ReceiverFeed() { return receiverFeed_; }

  // The tick, after the receiver's sentences are parsed: the chosen source's reports into the
  // table (the other source's are dropped), the own port kept open, the picture made.
  // `receiverPort` is the receiver's Port setting: a traffic port equal to it is read there.
  void Update(const OwnshipState& own, const std::string& receiverPort);

  const TrafficPicture& Picture() const { return picture_; }
  const TrafficOptions& Options() const { return options_; }
  // New choices from the preferences (written to the settings by the caller); the table
  // starts empty when the source changes.
  void SetOptions(const TrafficOptions& options);
  // What is wrong with the traffic's own port; empty when it works or none is chosen.
  std::string PortStatus() const { return link_.Status(); }

 private:
  bool ReadsOwnPort(const std::string& receiverPort) const;

  const TickClock& clock_;
  TrafficOptions options_;
  TrafficFeed receiverFeed_;
  TrafficFeed portFeed_;  // declared before the channel: the channel's thread pushes into it
  SerialChannel channel_;
  TrafficPortLink link_;
  TrafficTable table_;
  TrafficPicture picture_;
};

}  // namespace kestra
