/*
 * Turns the command-line arguments into a StartOptions and checks them as it goes. Parse walks the
 * arguments once, from left to right; an option that takes a value consumes the next argument too.
 * The first mistake ends the walk with its error text, and an empty text means success. Key names
 * and command numbers are only collected as steps here; CheckScript tests later whether they
 * exist.
 */
#include "app/StartOptions.h"

#include <charconv>
#include <sstream>

#include "gps/PortName.h"

namespace kestra {

namespace {

// A whole argument as a decimal number: "5x" or "" is no number.
bool ParseWholeInt(std::string_view text, int& value) {
  // from_chars stops at the first character that is no digit, so "5x" leaves end before the x and
  // fails the comparison. It skips no spaces, takes no leading plus, and reports a number too
  // large for int as an error.
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

}  // namespace

// The default of 3 seconds and the page range 0 to 8 are written out by hand in this text, so a
// change to afterSeconds or to the checks in Parse must be repeated here.
const char* StartOptions::Usage() {
  return "usage: kestra [--port NAME] [FLIGHTPLAN.fp]\n"
         "       kestra --screenshot FILE.png [--after SECONDS] [--sim] [--page N]\n"
         "                      [--size WIDTHxHEIGHT] [--keys \"K1 K2 ...\"] [--command ID] [--port NAME] [FLIGHTPLAN.fp]\n"
         "  --port NAME            read the receiver from NAME for this run: COM3, /dev/ttyUSB0 (4800 baud\n"
         "                         unless NAME:,BAUD,N,8,1), gpsd, gpsd://HOST:PORT, tcp://HOST:PORT,\n"
         "                         udp://:PORT, gdl90://:PORT (an ADS-B box) or file:RECORDING.nmea\n"
         "  --screenshot FILE.png  start, answer the disclaimer and the load report, run the display\n"
         "                         for SECONDS (default 3), write a picture of the window and exit\n"
         "  --sim                  switch the simulator on first\n"
         "  --page N               show display page N (0 Map ... 8 Vanta)\n"
         "  --size WIDTHxHEIGHT    the main window's size in pixels (e.g. 1280x800)\n"
         "  --keys \"K1 K2 ...\"     press these keys (Qt key names: P, Shift+Z, Up, Return, Escape,\n"
         "                         F1, Ctrl+A ...), one per display tick, before the picture\n"
         "  --command ID           run command number ID as a menu item would, in turn with the keys\n"
         "FLIGHTPLAN is a .fp plan, a FliteStar .txt, or a GPX .gpx, Garmin .fpl, Little Navmap\n"
         ".lnmpln or X-Plane .fms plan of another program.\n";
}

std::string StartOptions::Parse(const std::vector<std::string>& args, StartOptions& out) {
  // Starts from the defaults, so nothing of an earlier parse remains. After an error, out holds
  // whatever was read up to that point.
  out = {};
  // Set by the options that make sense only in a screenshot run; tested after the loop, so that
  // --screenshot may come before or after them.
  bool automationOption = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next argument as the option's value and moves i past it, so the loop does not read
    // it again as an option or a file. It returns false when the option was the last argument.
    auto value = [&](std::string& into) {
      if (i + 1 >= args.size()) return false;
      into = args[++i];
      return true;
    };
    std::string text;
    if (a == "--help" || a == "-h") {
      // Parsing goes on after --help, so a mistake in a later argument is still reported.
      out.help = true;
    } else if (a == "--screenshot") {
      if (!value(out.screenshot) || out.screenshot.empty()) return "--screenshot needs a file name";
    } else if (a == "--after") {
      automationOption = true;
      char* end = nullptr;
      if (!value(text)) return "--after needs a number of seconds";
      double seconds = std::strtod(text.c_str(), &end);
      // The whole text must be a number: "2.5s" stops at the s and is refused. The test is written
      // as !(seconds >= 0) because it also catches NaN, which a plain seconds < 0 would let
      // through. The limit of 3600 keeps the milliseconds, at most 3600000, well inside an int for
      // the timer.
      if (end == text.c_str() || *end != '\0' || !(seconds >= 0) || seconds > 3600) return "--after: bad number of seconds: " + text;
      out.afterSeconds = seconds;
    } else if (a == "--sim") {
      automationOption = true;
      out.simulator = true;
    } else if (a == "--port") {
      if (!value(out.port) || out.port.empty()) return "--port needs a port name";
      if (std::string tooLong = PortNameTooLong(out.port); !tooLong.empty()) return "--port: " + tooLong;
    } else if (a == "--page") {
      automationOption = true;
      int page = 0;
      if (!value(text) || !ParseWholeInt(text, page) || page < 0 || page > 8) return "--page needs a page number 0 to 8";
      // Page is an optional, so page 0 stays distinct from no page asked for.
      out.page = page;
    } else if (a == "--size") {
      automationOption = true;
      size_t x = 0;
      int width = 0;
      int height = 0;
      // The order of the tests matters: x must be found before the text is split there. "1280x800"
      // splits at 4 into 1280 and 800; "1280x800x2" fails because "800x2" is no whole number.
      if (!value(text) || (x = text.find('x')) == std::string::npos || !ParseWholeInt(text.substr(0, x), width) ||
          !ParseWholeInt(text.substr(x + 1), height) || width < 200 || height < 150 || width > 8192 || height > 8192)
        return "--size needs WIDTHxHEIGHT in pixels (200x150 to 8192x8192)";
      out.windowWidth = width;
      out.windowHeight = height;
    } else if (a == "--keys") {
      automationOption = true;
      if (!value(text)) return "--keys needs a list of key names";
      size_t before = out.steps.size();
      std::istringstream names(text);
      // Splits at white space, so "P Shift+Z" becomes two steps. Steps are appended, so keys and
      // commands from several options keep their order on the command line.
      for (std::string name; names >> name;) out.steps.push_back({name, 0});
      // A value of nothing but spaces adds no step, which the count taken before shows.
      if (out.steps.size() == before) return "--keys needs a list of key names";
    } else if (a == "--command") {
      automationOption = true;
      int command = 0;
      if (!value(text) || !ParseWholeInt(text, command) || command <= 0) return "--command needs a command number";
      // The empty key is what marks the step as a command when the script runs.
      out.steps.push_back({{}, command});
    } else if (!a.empty() && a[0] == '-') {
      return "unknown option " + a;
    } else if (out.planFile.empty()) {
      out.planFile = a;
    } else {
      return "only one flight-plan file can be opened";
    }
  }
  // --port is not among these options, since it also applies to a normal start.
  if (automationOption && out.screenshot.empty()) return "--after, --sim, --page, --size, --keys and --command go with --screenshot";
  return {};
}

}  // namespace kestra
