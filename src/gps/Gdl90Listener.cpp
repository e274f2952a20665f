/*
 * Turns GDL 90 datagrams from a UDP socket into a stream of receiver sentences. OpenGdl90Port
 * binds the socket for a listener, whose Read feeds the decoder and hands on the text left in
 * pending_. Problem judges the port by two counters Read keeps.
 */
#include "gps/Gdl90Listener.h"

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "gps/GpsTexts.h"
#include "platform/NetSocket.h"

namespace kestra {

Gdl90Listener::Gdl90Listener(int fd, PortName name, TrafficFeed* feed)
    : fd_(fd), name_(std::move(name)), decoder_(feed) {}

Gdl90Listener::~Gdl90Listener() { ::close(fd_); }

ssize_t Gdl90Listener::Read(char* out, size_t capacity) {
  // Receives only once the earlier text is used up: 300 pending bytes at a capacity of 128 leave
  // as 128, 128 and 44.
  if (pendingStart_ >= pending_.size()) {
    std::vector<uint8_t> datagram(kLargestDatagram);
    ssize_t n = ::recv(fd_, datagram.data(), datagram.size(), 0);
    if (n < 0) return -1;
    ++datagrams_;
    pending_.clear();
    pendingStart_ = 0;
    // A frame split over two datagrams is joined; one cut short is ended by the next datagram's
    // opening flag and costs only itself.
    decoder_.Feed(std::span<const uint8_t>(datagram.data(), static_cast<size_t>(n)), pending_);
    goodFrames_ = static_cast<long>(decoder_.Frames().messages);
    // Zero means no sentence came of this datagram, not the end, as Closed stays false.
    if (pending_.empty()) return 0;
  }
  const size_t count = std::min(capacity, pending_.size() - pendingStart_);
  std::memcpy(out, pending_.data() + pendingStart_, count);
  pendingStart_ += count;
  return static_cast<ssize_t>(count);
}

std::string Gdl90Listener::Problem() const {
  return datagrams_.load() > 0 && goodFrames_.load() == 0 ? gpstext::kNoGdl90Frames : std::string();
}

std::unique_ptr<PortEndpoint> OpenGdl90Port(const PortName& name, TrafficFeed* feed, std::string& error) {
  SocketResult socket = BindUdp(name.host, name.port);
  if (socket.fd < 0) {
    error = gpstext::FormatText(gpstext::kCannotListen, name.Address(), socket.error);
    return nullptr;
  }
  // The listener now owns the descriptor and closes it when destroyed.
  return std::make_unique<Gdl90Listener>(socket.fd, name, feed);
}

}  // namespace kestra
