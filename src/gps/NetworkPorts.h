#pragma once
#include <atomic>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "gps/GpsdReports.h"
#include "gps/PortEndpoint.h"
#include "gps/PortName.h"
#include "platform/Mutex.h"

namespace kestra {

// Brings the line ends of a network sender to "\r\n" (many send "\n" alone, some "\r"), and
// for gpsd takes its JSON reports (lines starting with "{") out of the stream, counting both
// kinds of line; the reports wait in TakeReports, at most kLongestReport characters of each.
// State carries over between chunks; the output is at most twice the input.
class NetworkLineFilter {
 public:
  // gpsd's largest report, a sky of every satellite, is some 10 kB.
  static constexpr size_t kLongestReport = 64 * 1024;

  explicit NetworkLineFilter(bool takeJson) : takeJson_(takeJson) {}
  // Filters `n` bytes of `in` into `out` (room for 2 * n); returns the bytes written.
  size_t Filter(const char* in, size_t n, char* out);
  // Ends the line under way ("\r\n" into `out`, room for 2) where a datagram ends without one.
  size_t EndLine(char* out);
  // The JSON reports completed since the last call (longer ones are dropped).
  std::vector<std::string> TakeReports() { return std::exchange(reports_, {}); }

  long JsonLines() const { return jsonLines_.load(); }
  long OtherLines() const { return otherLines_.load(); }

 private:
  const bool takeJson_;
  bool atLineStart_ = true;
  bool inJson_ = false;
  bool afterCr_ = false;
  std::string report_;  // the JSON line under way
  bool reportTooLong_ = false;
  std::vector<std::string> reports_;
  std::atomic<long> jsonLines_{0};
  std::atomic<long> otherLines_{0};
};

// A TCP connection to a sender of NMEA lines, or to gpsd, which is asked for its JSON reports
// of fix and sky; those are read as the sentences they stand for (GpsdReports), so that every
// receiver gpsd supports works. NMEA lines from a daemon pass as they are.
class StreamConnection final : public PortEndpoint {
 public:
  StreamConnection(int fd, PortName name);
  ~StreamConnection() override;

  int Fd() const override { return fd_; }
  ssize_t Read(char* out, size_t capacity) override;
  bool Closed() const override { return closed_; }
  bool TakesWrites() const override { return true; }
  ssize_t Write(const char* bytes, size_t length) override;
  std::string Greeting() const override;
  std::string Problem() const override;

 private:
  void Fail(std::string problem);

  // Filtered bytes and translated reports beyond the bound are a flood: they are dropped.
  static constexpr size_t kMostPending = 64 * 1024;

  int fd_;
  PortName name_;
  NetworkLineFilter filter_;
  GpsdReports reports_;
  std::string pending_;  // filtered and translated bytes not yet handed on
  size_t pendingStart_ = 0;
  bool connected_ = false;  // a byte has arrived
  bool closed_ = false;
  mutable Mutex problemLock_;
  std::string problem_ KESTRA_GUARDED_BY(problemLock_);
};

// A UDP port that NMEA datagrams are sent to; one or more sentences per datagram, the last
// one's line end optional. Nothing is written back.
class DatagramListener final : public PortEndpoint {
 public:
  static constexpr size_t kLargestDatagram = 4096;  // a longer datagram is cut here

  DatagramListener(int fd, PortName name);
  ~DatagramListener() override;

  int Fd() const override { return fd_; }
  ssize_t Read(char* out, size_t capacity) override;
  bool Closed() const override { return false; }
  std::string Problem() const override { return {}; }

 private:
  int fd_;
  PortName name_;
  NetworkLineFilter filter_{false};
  std::string pending_;  // filtered bytes of the last datagram not yet handed on
  size_t pendingStart_ = 0;
};

// Opens the endpoint of a network port name; null with `error` (the status text) set.
std::unique_ptr<PortEndpoint> OpenNetworkPort(const PortName& name, std::string& error);

}  // namespace kestra
