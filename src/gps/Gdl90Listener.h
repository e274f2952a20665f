#pragma once
#include <atomic>
#include <cstddef>
#include <memory>
#include <string>

#include "gps/PortEndpoint.h"
#include "gps/PortName.h"
#include "traffic/Gdl90Decoder.h"

namespace kestra {

class TrafficFeed;

// The UDP port an ADS-B box sends its GDL 90 datagrams to (4000 by custom). Its traffic goes
// to the traffic feed; the box's own position and attitude come out as receiver sentences, so
// that a box with its own GPS can be the position source. The socket is bound only while the
// port is open; nothing is sent back.
class Gdl90Listener final : public PortEndpoint {
 public:
  // Larger than any datagram a box sends (an uplink message escaped is under 900 bytes).
  static constexpr size_t kLargestDatagram = 8192;

  // `feed` may be null: the box is then read for its ownship only.
  Gdl90Listener(int fd, PortName name, TrafficFeed* feed);
  ~Gdl90Listener() override;

  int Fd() const override { return fd_; }
  ssize_t Read(char* out, size_t capacity) override;
  bool Closed() const override { return false; }
  // Datagrams arrive, but not one good GDL 90 frame among them (another protocol on the port).
  std::string Problem() const override;

 private:
  int fd_;
  PortName name_;
  Gdl90Decoder decoder_;
  std::string pending_;  // sentences made from the last datagram not yet handed on
  size_t pendingStart_ = 0;
  std::atomic<long> datagrams_{0};
  std::atomic<long> goodFrames_{0};
};

// Binds the port; null with `error` (the status text) set.
std::unique_ptr<PortEndpoint> OpenGdl90Port(const PortName& name, TrafficFeed* feed, std::string& error);

}  // namespace kestra
