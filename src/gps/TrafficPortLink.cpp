/*
 * Keeps the chosen traffic port open through repeated Supervise calls. Each call deals with a
 * changed setting, then a failed port, then an open one, and tries to open only when the pause is
 * due. SettingToOpen resolves a host name first, which can take several calls. Lines come back
 * through OnLine on the I/O thread.
 */
#include "gps/TrafficPortLink.h"

#include <optional>

#include "gps/GpsTexts.h"
#include "gps/PortName.h"
#include "gps/SerialChannel.h"
#include "traffic/TrafficFeed.h"

namespace kestra {

TrafficPortLink::TrafficPortLink(SerialChannel& channel, TrafficFeed& feed, const TickClock& clock)
    : channel_(channel), feed_(feed), clock_(clock) {}

// Close waits for the I/O thread, so OnLine cannot run on a destroyed link.
TrafficPortLink::~TrafficPortLink() { channel_.Close(); }

bool TrafficPortLink::IsOpen() const { return channel_.IsOpen(); }

void TrafficPortLink::OnLine(SerialChannel& /*channel*/, const char* text, int length) {
  if (text && length > 0) feed_.OfferFlarmSentence(std::string_view(text, static_cast<size_t>(length)));
}

bool TrafficPortLink::SettingToOpen(std::string& setting) {
  setting = setting_;
  std::optional<PortName> name = channel_.NamedPort(setting_);
  // Returns the setting unchanged, so an unusable name gets its error text from Open.
  if (!name || !name->IsNetwork() || !HostLookup::NeedsLookup(name->host)) return true;
  switch (lookup_.Lookup(name->host)) {
    case HostLookup::State::kPending:
      // A pending lookup is no failure: the pause is left alone and the next call asks again.
      status_ = gpstext::FormatText(gpstext::kLookingUp, name->host);
      return false;
    case HostLookup::State::kFailed:
      status_ = gpstext::FormatText(gpstext::kConnectFailed, name->Address(), lookup_.Error());
      lookup_.Forget();
      pause_.Failed(clock_.Now());
      return false;
    case HostLookup::State::kDone:
      break;
  }
  name->host = lookup_.Address();
  setting = name->Text();
  return true;
}

void TrafficPortLink::Supervise(const std::string& setting) {
  if (setting != setting_) {
    channel_.Close();
    setting_ = setting;
    pause_ = {};
    lookup_.Forget();
    status_.clear();
  }
  if (setting_.empty()) return;
  const Tick now = clock_.Now();
  if (channel_.IsOpen() && channel_.Failed()) {
    // Read before Close, which ends the port it describes.
    std::string problem = channel_.PortProblem();
    channel_.Close();
    pause_.Failed(now);
    lookup_.Forget();
    status_ = problem.empty() ? gpstext::kNoActivity : problem;
  }
  if (channel_.IsOpen()) {
    status_ = channel_.PortProblem();
    if (status_.empty()) pause_.Heard();
    return;
  }
  if (!pause_.Due(now)) return;
  std::string toOpen;
  if (!SettingToOpen(toOpen)) return;
  // The feed applies only to ports opened afterwards, so it must precede Open.
  channel_.SetTrafficFeed(&feed_);
  std::string error = channel_.Open(toOpen);
  if (!error.empty()) {
    status_ = error;
    pause_.Failed(now);
    lookup_.Forget();
    return;
  }
  // The listener is in place before reading starts, so the first lines are not lost.
  channel_.SetListener(this);
  channel_.StartReader();
  status_.clear();
}

}  // namespace kestra
