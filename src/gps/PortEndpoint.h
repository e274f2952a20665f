#pragma once
#include <sys/types.h>
#include <unistd.h>

#include <string>

namespace kestra {

// A receiver port that is not a serial device (a network connection or a replayed
// recording), seen by the channel's I/O thread as a descriptor to poll and bytes to read.
// Fd, Read and Write are used by the I/O thread only (or before it starts); Problem may be
// asked from any thread.
class PortEndpoint {
 public:
  virtual ~PortEndpoint() = default;

  // The descriptor the I/O thread polls for input; owned by the endpoint.
  virtual int Fd() const = 0;
  // Like ::read: the bytes of the receiver's stream (lines end in "\r\n"), 0 when there are
  // none now, -1 with errno set.
  virtual ssize_t Read(char* out, size_t capacity) = 0;
  // True once the other end is gone: the channel then fails, so the supervision reconnects.
  virtual bool Closed() const = 0;
  // False where nothing can be written (a datagram listener, a recording): writes are dropped.
  virtual bool TakesWrites() const { return false; }
  // Like ::write; only called when TakesWrites().
  virtual ssize_t Write(const char* bytes, size_t length) { return ::write(Fd(), bytes, length); }
  // Bytes the receiver is sent before anything else (the request of a daemon).
  virtual std::string Greeting() const { return {}; }
  // What is wrong with the port for the status line (a refused or closed connection, a daemon
  // that sends no sentences, the end of a recording); empty when nothing is.
  virtual std::string Problem() const = 0;
};

}  // namespace kestra
