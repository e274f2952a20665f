#include "app/StartOptions.h"

#include "core/Numbers.h"

namespace kestra {

const char* StartOptions::Usage() {
  return "usage: kestra [--port NAME] [FLIGHTPLAN.fp]\n"
         "       kestra --screenshot FILE.png [--after SECONDS] [--sim] [--page N] [--port NAME] [FLIGHTPLAN.fp]\n"
         "  --port NAME            read the receiver from NAME for this run: COM3, /dev/ttyUSB0 (4800 baud\n"
         "                         unless NAME:,BAUD,N,8,1), gpsd, gpsd://HOST:PORT, tcp://HOST:PORT,\n"
         "                         udp://:PORT or file:RECORDING.nmea\n"
         "  --screenshot FILE.png  start, answer the disclaimer and the load report, run the display\n"
         "                         for SECONDS (default 3), write a picture of the window and exit\n"
         "  --sim                  switch the simulator on first\n"
         "  --page N               show display page N (0 Map ... 8 Vanta)\n";
}

std::string StartOptions::Parse(const std::vector<std::string>& args, StartOptions& out) {
  out = {};
  bool automationOption = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string& into) {
      if (i + 1 >= args.size()) return false;
      into = args[++i];
      return true;
    };
    std::string text;
    if (a == "--help" || a == "-h") {
      out.help = true;
    } else if (a == "--screenshot") {
      if (!value(out.screenshot) || out.screenshot.empty()) return "--screenshot needs a file name";
    } else if (a == "--after") {
      automationOption = true;
      char* end = nullptr;
      if (!value(text)) return "--after needs a number of seconds";
      double seconds = std::strtod(text.c_str(), &end);
      if (end == text.c_str() || *end != '\0' || !(seconds >= 0) || seconds > 3600) return "--after: bad number of seconds: " + text;
      out.afterSeconds = seconds;
    } else if (a == "--sim") {
      automationOption = true;
      out.simulator = true;
    } else if (a == "--port") {
      if (!value(out.port) || out.port.empty()) return "--port needs a port name";
    } else if (a == "--page") {
      automationOption = true;
      int page = 0;
      if (!value(text) || !TryParseInt(text, page) || page < 0 || page > 8) return "--page needs a page number 0 to 8";
      out.page = page;
    } else if (!a.empty() && a[0] == '-') {
      return "unknown option " + a;
    } else if (out.planFile.empty()) {
      out.planFile = a;
    } else {
      return "only one flight-plan file can be opened";
    }
  }
  if (automationOption && out.screenshot.empty()) return "--after, --sim and --page go with --screenshot";
  return {};
}

}  // namespace kestra
