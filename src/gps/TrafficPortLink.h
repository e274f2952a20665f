#pragma once
#include <string>

#include "gps/GpsLinkSupervisor.h"
#include "gps/ISerialListener.h"
#include "platform/Clock.h"
#include "platform/HostLookup.h"

namespace kestra {

class SerialChannel;
class TrafficFeed;

// The port of a traffic box beside the receiver (a GDL 90 box with a serial GPS, a FLARM on a
// second port): opened only while the pilot has chosen it, and opened again after a growing
// pause when it fails, as the receiver's network ports are. Its FLARM sentences and GDL 90
// traffic go to the traffic feed; its other sentences are not the receiver's and are dropped.
// Main thread, except OnLine.
class TrafficPortLink final : public ISerialListener {
 public:
  TrafficPortLink(SerialChannel& channel, TrafficFeed& feed, const TickClock& clock = ProcessClock());
  ~TrafficPortLink() override;
  TrafficPortLink(const TrafficPortLink&) = delete;
  TrafficPortLink& operator=(const TrafficPortLink&) = delete;

  // Every tick: `setting` names the port to read ("gdl90://:4000", "COM2:,19200,N,8,1"); empty
  // closes it.
  void Supervise(const std::string& setting);
  // What is wrong with the port ("Cannot listen on :4000: Address already in use"); empty
  // while it is open and well, or when none is chosen.
  const std::string& Status() const { return status_; }
  bool IsOpen() const;

  // The channel's I/O thread.
  void OnLine(SerialChannel& channel, const char* text, int length) override;

 private:
  bool SettingToOpen(std::string& setting);

  SerialChannel& channel_;
  TrafficFeed& feed_;
  const TickClock& clock_;
  std::string setting_;
  ReconnectPause pause_;
  HostLookup lookup_;
  std::string status_;
};

}  // namespace kestra
