#pragma once
#include <string>

namespace kestra {

// A socket being opened: its descriptor (non-blocking, close-on-exec), or the reason it
// could not be opened.
struct SocketResult {
  int fd = -1;
  std::string error;  // the system's words ("Connection refused"); empty with a descriptor
};

// Starts a TCP connection to host:port, trying each address the name has. Each attempt may
// wait up to `quickWaitMs` (a loopback peer answers at once); a connection still under way
// after that is returned, its outcome reported later by reads of the descriptor.
SocketResult ConnectTcp(const std::string& host, int port, int quickWaitMs);

// A UDP socket bound to port on `host` (a local address), or on every local address when
// `host` is empty.
SocketResult BindUdp(const std::string& host, int port);

// True when something at host:port accepts a TCP connection within `waitMs` (it is closed
// again at once).
bool TcpAnswers(const std::string& host, int port, int waitMs);

}  // namespace kestra
