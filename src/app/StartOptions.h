#pragma once
#include <optional>
#include <string>
#include <vector>

namespace kestra {

// What the command line asks of a start: a flight plan to open, and for automation a
// screenshot of the main window after some seconds of the running tick.
struct StartOptions {
  std::string planFile;
  std::string screenshot;  // PNG to write; empty for a normal start
  double afterSeconds = 3.0;
  bool simulator = false;
  std::optional<int> page;
  // A receiver port for this run instead of kestra.ini's Port (not saved): a Port setting
  // such as "COM3:,9600,N,8,1", "gpsd" or "file:recording.nmea".
  std::string port;
  bool help = false;

  // The error text of a bad command line, empty when it parsed.
  static std::string Parse(const std::vector<std::string>& args, StartOptions& out);
  static const char* Usage();
};

}  // namespace kestra
