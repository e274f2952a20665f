// Feeds arbitrary bytes to what reads a port that is no serial device: the port name of a
// setting, the line-end and JSON filter of network senders (in chunks, as datagrams end
// them) with gpsd's reports read as sentences, and the pace of a replayed recording. Layout: one byte, the chunk length (1..256),
// then the bytes; the first line of them is also taken as a port setting.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "gps/FileReplay.h"
#include "gps/GpsdReports.h"
#include "gps/NetworkPorts.h"
#include "gps/PortName.h"
#include "gps/SerialChannel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const size_t chunk = static_cast<size_t>(data[0]) + 1;
  std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);

  std::string error;
  if (auto name = kestra::ParsePortName(bytes.substr(0, bytes.find('\n')), error)) {
    (void)name->Text();
    (void)name->IsNetwork();
  }

  for (bool gpsd : {false, true}) {
    kestra::NetworkLineFilter filter(gpsd);
    kestra::GpsdReports reports;
    std::vector<char> out(2 * chunk + 2);
    for (size_t at = 0; at < bytes.size(); at += chunk) {
      std::string_view piece = bytes.substr(at, chunk);
      size_t n = filter.Filter(piece.data(), piece.size(), out.data());
      if (n > 2 * piece.size()) __builtin_trap();
      if (!gpsd && at % (3 * chunk) == 0) filter.EndLine(out.data());
      // gpsd's reports become sentences the serial channel would pass: whole lines, none too long.
      for (const std::string& report : filter.TakeReports()) {
        const std::string sentences = reports.Translate(report);
        for (size_t start = 0; start < sentences.size();) {
          const size_t end = sentences.find("\r\n", start);
          if (end == std::string::npos || end - start > static_cast<size_t>(kestra::SerialChannel::kMaxLine))
            __builtin_trap();
          start = end + 2;
        }
      }
    }
  }

  kestra::ReplayPace pace;
  for (size_t at = 0; at < bytes.size();) {
    size_t end = bytes.find('\n', at);
    if (end == std::string_view::npos) end = bytes.size();
    int pause = pace.PauseBefore(bytes.substr(at, end - at));
    // Attitude lines between two fixes take part of the second, so a fix may follow after less.
    if (pause < 0 || pause > kestra::ReplayPace::kFixIntervalMs) __builtin_trap();
    at = end + 1;
  }
  return 0;
}
