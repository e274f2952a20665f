#pragma once
#include <optional>
#include <string>
#include <vector>

namespace kestra {

// One input of a scripted run: a key by its name ("Shift+Z", "Up", "F1") or a command number.
struct ScriptStep {
  std::string key;  // empty for a command
  int command = 0;
};

// What the command line asks of a start: a flight plan to open, and for automation a
// screenshot of the main window after some seconds of the running tick.
struct StartOptions {
  std::string planFile;
  std::string screenshot;  // PNG to write; empty for a normal start
  double afterSeconds = 3.0;
  bool simulator = false;
  std::optional<int> page;
  int windowWidth = 0;  // --size: the main window's size; 0 keeps the usual one
  int windowHeight = 0;
  std::vector<ScriptStep> steps;  // --keys and --command in the order given
  // A receiver port for this run instead of kestra.ini's Port (not saved): a Port setting
  // such as "COM3:,9600,N,8,1", "gpsd" or "file:recording.nmea".
  std::string port;
  bool help = false;

  // The error text of a bad command line, empty when it parsed.
  static std::string Parse(const std::vector<std::string>& args, StartOptions& out);
  static const char* Usage();
};

}  // namespace kestra
