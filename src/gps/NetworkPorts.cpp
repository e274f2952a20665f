/*
 * Sockets are turned into sources of "\r\n" lines here. OpenNetworkPort makes a datagram listener
 * for UDP and a stream for the other kinds, and the endpoint owns the descriptor. Each Read hands
 * out what pending_ still holds before it goes to the socket, whose bytes pass through
 * NetworkLineFilter. For gpsd, the reports the filter sets aside are translated and appended after
 * the plain lines of the same chunk.
 */
#include "gps/NetworkPorts.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "gps/GpsTexts.h"
#include "platform/NetSocket.h"

namespace kestra {

namespace {

// How long opening a connection may hold up the caller (the display tick); a peer on the
// loopback or the local network answers well within it.
constexpr int kQuickConnectMs = 100;

// gpsd sends fix and sky reports only after a client has enabled watching.
constexpr std::string_view kGpsdWatch = "?WATCH={\"enable\":true,\"json\":true}\n";

}  // namespace

size_t NetworkLineFilter::Filter(const char* in, size_t n, char* out) {
  size_t written = 0;
  for (size_t i = 0; i < n; ++i) {
    char c = in[i];
    // The flag outlives the call, so a "\r\n" split between two chunks still gives one line end.
    if (c == '\n' && afterCr_) {  // the second half of "\r\n", already passed on
      afterCr_ = false;
      continue;
    }
    afterCr_ = c == '\r';
    if (c == '\r' || c == '\n') {
      // Blank lines are not counted, though their line end is passed on.
      if (!atLineStart_) (inJson_ ? jsonLines_ : otherLines_)++;
      if (inJson_) {
        // A report over the limit is dropped whole, since a cut one could not be parsed.
        if (!reportTooLong_) reports_.push_back(std::move(report_));
        report_.clear();
        reportTooLong_ = false;
      } else {
        out[written++] = '\r';
        out[written++] = '\n';
      }
      inJson_ = false;
      atLineStart_ = true;
      continue;
    }
    // A '{' later in a line is ordinary text; the choice made here holds to the line's end.
    if (atLineStart_ && takeJson_ && c == '{') inJson_ = true;
    atLineStart_ = false;
    if (!inJson_) {
      out[written++] = c;
    } else if (report_.size() < kLongestReport) {
      report_.push_back(c);
    } else {
      reportTooLong_ = true;
    }
  }
  return written;
}

// Feeds a '\r' through Filter, so the line is counted and ended like any other.
size_t NetworkLineFilter::EndLine(char* out) {
  if (atLineStart_) return 0;
  char ends[] = "\r";
  size_t written = Filter(ends, 1, out);
  afterCr_ = false;  // the next datagram's "\n" starts nothing
  return written;
}

// ---- TCP ----

StreamConnection::StreamConnection(int fd, PortName name)
    : fd_(fd), name_(std::move(name)), filter_(name_.kind == PortName::Kind::kGpsd) {}

StreamConnection::~StreamConnection() { ::close(fd_); }

std::string StreamConnection::Greeting() const {
  return name_.kind == PortName::Kind::kGpsd ? std::string(kGpsdWatch) : std::string();
}

void StreamConnection::Fail(std::string problem) {
  closed_ = true;
  MutexLock lock(problemLock_);
  problem_ = std::move(problem);
}

// A result of 0 does not by itself mean the end: a chunk with only part of a JSON report gives 0
// while Closed() stays false.
ssize_t StreamConnection::Read(char* out, size_t capacity) {
  if (pendingStart_ < pending_.size()) {
    // What the last read gave beyond its chunk; a full chunk makes the channel read again.
    const size_t count = std::min(capacity, pending_.size() - pendingStart_);
    std::memcpy(out, pending_.data() + pendingStart_, count);
    pendingStart_ += count;
    return static_cast<ssize_t>(count);
  }
  if (closed_) return 0;
  // Filtering can double the bytes, so half the capacity is read: 512 for 1024. The capacity must
  // be at least 2, as an empty read would look like the peer closing.
  std::vector<char> raw(capacity / 2);
  ssize_t n = ::recv(fd_, raw.data(), raw.size(), 0);
  if (n > 0) {
    connected_ = true;
    pending_.resize(2 * static_cast<size_t>(n));
    pending_.resize(filter_.Filter(raw.data(), static_cast<size_t>(n), pending_.data()));
    for (const std::string& report : filter_.TakeReports()) {
      // Tested before each report, so the last one added may go past the bound.
      if (pending_.size() >= kMostPending) break;
      pending_ += reports_.Translate(report);
    }
    pendingStart_ = 0;
    const size_t count = std::min(capacity, pending_.size());
    std::memcpy(out, pending_.data(), count);
    pendingStart_ = count;
    return static_cast<ssize_t>(count);
  }
  if (n == 0) {
    Fail(gpstext::FormatText(gpstext::kConnectionClosed, name_.Address()));
    return 0;
  }
  if (errno == EAGAIN || errno == EINTR) return -1;
  // Until a byte has arrived, an error is worded as a failed connection, not a lost one.
  const char* pattern = connected_ ? gpstext::kConnectionLost : gpstext::kConnectFailed;
  Fail(gpstext::FormatText(pattern, name_.Address(), std::strerror(errno)));
  return 0;
}

ssize_t StreamConnection::Write(const char* bytes, size_t length) {
  // MSG_NOSIGNAL: a peer that has gone is an error here, not a signal that ends the program.
  return ::send(fd_, bytes, length, MSG_NOSIGNAL);
}

std::string StreamConnection::Problem() const {
  {
    MutexLock lock(problemLock_);
    if (!problem_.empty()) return problem_;
  }
  // A socket failure takes precedence over this. The flags read here are atomic and need no lock.
  if (reports_.HasNoReceiver()) return gpstext::kGpsdNoReceiver;
  return {};
}

// ---- UDP ----

DatagramListener::DatagramListener(int fd, PortName name) : fd_(fd), name_(std::move(name)) {}

DatagramListener::~DatagramListener() { ::close(fd_); }

ssize_t DatagramListener::Read(char* out, size_t capacity) {
  if (pendingStart_ >= pending_.size()) {
    char datagram[kLargestDatagram];
    ssize_t n = ::recv(fd_, datagram, sizeof datagram, MSG_TRUNC);
    if (n < 0) return -1;
    // With MSG_TRUNC, recv returns the datagram's full length even when it was cut: 5000 bytes
    // arrive as n = 5000, of which 4096 are kept.
    size_t kept = std::min(static_cast<size_t>(n), sizeof datagram);
    // Twice the input for the filter, plus two for the line end EndLine may add.
    pending_.resize(2 * kept + 2);
    size_t length = filter_.Filter(datagram, kept, pending_.data());
    length += filter_.EndLine(pending_.data() + length);
    pending_.resize(length);
    pendingStart_ = 0;
  }
  size_t count = std::min(capacity, pending_.size() - pendingStart_);
  std::memcpy(out, pending_.data() + pendingStart_, count);
  pendingStart_ += count;
  return static_cast<ssize_t>(count);
}

std::unique_ptr<PortEndpoint> OpenNetworkPort(const PortName& name, std::string& error) {
  if (name.kind == PortName::Kind::kUdp) {
    SocketResult socket = BindUdp(name.host, name.port);
    if (socket.fd < 0) {
      error = gpstext::FormatText(gpstext::kCannotListen, name.Address(), socket.error);
      return nullptr;
    }
    return std::make_unique<DatagramListener>(socket.fd, name);
  }
  // Waits for the peer, so the limit bounds how long the caller is held.
  SocketResult socket = ConnectTcp(name.host, name.port, kQuickConnectMs);
  if (socket.fd < 0) {
    error = gpstext::FormatText(gpstext::kConnectFailed, name.Address(), socket.error);
    return nullptr;
  }
  return std::make_unique<StreamConnection>(socket.fd, name);
}

}  // namespace kestra
