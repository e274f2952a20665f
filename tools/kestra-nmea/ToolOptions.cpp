/*
 * Turns the argument list into a ToolOptions and holds the usage text. ParseToolOptions reads the
 * arguments left to right in one pass, storing each value as it meets it, and then checks that the
 * chosen options fit together. The first problem ends it with false and a message in `error`; by
 * then `options` may already hold the arguments before it, so a caller should use `options` only
 * after true.
 */
#include "ToolOptions.h"

#include <algorithm>
#include <iterator>

#include "core/Numbers.h"
#include "gps/PortName.h"

namespace kestra::nmeatool {

const char* const kUsage =
    "usage: kestra-nmea [--port NAME [--baud N]] [--csv] [--ticks N] [--trace FOLDER]\n"
    "       kestra-nmea --replay FILE [--tick-every-line] [--csv] [--trace FOLDER]\n"
    "       kestra-nmea --traffic [--port NAME [--baud N]] [--ticks N]\n"
    "       kestra-nmea --traffic --replay FILE\n"
    "\n"
    "Reads a GPS receiver the way Kestra does and prints, every 500 ms, the receiver status\n"
    "when it changes and the fix.\n"
    "  --port NAME        COM1 ... COM9 (see Ports.COMn in kestra.ini), a device such as\n"
    "                     /dev/ttyUSB0, gpsd, gpsd://HOST[:PORT], tcp://HOST:PORT, udp://[HOST]:PORT,\n"
    "                     gdl90://[HOST][:PORT] (an ADS-B box, default port 4000) or file:RECORDING;\n"
    "                     without it the ports are scanned as Kestra scans them\n"
    "  --baud N           speed of --port: 1200, 2400, 4800 (default), 9600, 14400, 19200,\n"
    "                     38400, 57600 or 115200\n"
    "  --replay FILE      feed a recorded NMEA file line by line instead of a port\n"
    "  --tick-every-line  with --replay: run the 500 ms step after every line\n"
    "  --csv              one row per tick: line,lat_deg,lon_deg,ground_speed_kt,\n"
    "                     track_true_deg,gps_alt_ft,fix_quality,sats_used\n"
    "  --ticks N          stop after N ticks (default: run until Ctrl-C)\n"
    "  --trace FOLDER     write Kestra's receiver trace (every line with what became of it) to\n"
    "                     the first free FOLDER/kestra1.txt, kestra2.txt, ... at the end\n"
    "  --traffic          print the traffic (FLARM sentences, GDL 90 traffic reports) instead:\n"
    "                     per tick one row per target, address,callsign,lat_deg,lon_deg,alt_ft,\n"
    "                     track_deg,speed_kt,vs_fpm,age_s; with --replay FILE a capture of GDL 90\n"
    "                     datagrams or an NMEA recording, one tick per second of it\n";

namespace {

// Only digits pass, so signs, blanks and an empty text are refused before TryParseInt runs: "12"
// gives 12, while "-1" and "5s" fail. The number goes through an int, which bounds its range, and
// `value` stays as it was on failure.
bool Number(const std::string& text, long& value) {
  int n = 0;
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos || !TryParseInt(text, n)) return false;
  value = n;
  return true;
}

}  // namespace

bool ParseToolOptions(const std::vector<std::string>& args, ToolOptions& options, std::string& error) {
  bool baudGiven = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Moves the loop's own index on, so that the value is not read as an option on the next turn.
    // With {"--baud", "9600"} i goes from 0 to 1 here and the loop continues at 2.
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--help" || a == "-h") {
      options.help = true;
    } else if (a == "--port") {
      if (!value(options.port)) return false;
      // An empty port means a scan further on, so an empty name is refused instead of quietly
      // starting one.
      if (options.port.empty()) {
        error = "--port needs a name";
        return false;
      }
      if (std::string tooLong = PortNameTooLong(options.port); !tooLong.empty()) {
        error = "--port: " + tooLong;
        return false;
      }
    } else if (a == "--baud") {
      long baud = 0;
      if (!value(v)) return false;
      // The same speeds are spelled out in the error below and in kUsage, so a new one has to be
      // added in all three places.
      static const long kRates[] = {1200, 2400, 4800, 9600, 14400, 19200, 38400, 57600, 115200};
      if (!Number(v, baud) || std::find(std::begin(kRates), std::end(kRates), baud) == std::end(kRates)) {
        error = "--baud takes 1200, 2400, 4800, 9600, 14400, 19200, 38400, 57600 or 115200, not \"" + v + "\"";
        return false;
      }
      options.baud = static_cast<int>(baud);
      // An explicit --baud 4800 looks just like the default, so the checks after the loop need
      // this flag.
      baudGiven = true;
    } else if (a == "--replay") {
      if (!value(options.replayFile)) return false;
    } else if (a == "--tick-every-line") {
      options.tickEveryLine = true;
    } else if (a == "--traffic") {
      options.traffic = true;
    } else if (a == "--csv") {
      options.csv = true;
    } else if (a == "--trace") {
      if (!value(options.traceFolder)) return false;
      if (options.traceFolder.empty()) {
        error = "--trace needs a folder";
        return false;
      }
    } else if (a == "--ticks") {
      if (!value(v)) return false;
      if (!Number(v, options.ticks)) {
        error = "--ticks needs a number, not \"" + v + "\"";
        return false;
      }
    } else {
      error = "unknown argument \"" + a + "\"";
      return false;
    }
  }
  // Help skips the checks on combinations, though a malformed argument anywhere on the line has
  // already failed above.
  if (options.help) return true;
  // The default of -1 cannot be typed, as Number takes no sign, so a count of 0 or more means that
  // --ticks was given.
  if (!options.replayFile.empty() && (!options.port.empty() || baudGiven || options.ticks >= 0)) {
    error = "--replay reads a file; it takes no --port, --baud or --ticks";
    return false;
  }
  if (options.traffic && (options.csv || options.tickEveryLine || !options.traceFolder.empty())) {
    error = "--traffic prints its own rows; it takes no --csv, --tick-every-line or --trace";
    return false;
  }
  if (options.replayFile.empty() && options.tickEveryLine) {
    error = "--tick-every-line goes with --replay";
    return false;
  }
  if (baudGiven && options.port.empty()) {
    error = "--baud goes with --port; a scan tries the speeds itself";
    return false;
  }
  return true;
}

}  // namespace kestra::nmeatool
