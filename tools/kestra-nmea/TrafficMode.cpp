/*
 * Prints traffic rows from a live receiver or from a recording. The live loop lets the link
 * supervisor work the channels every 500 ms; a replay feeds the file's bytes through the GDL 90
 * decoder or line by line into the fix, on a clock moved by hand. Both end a tick alike: GPS input
 * is processed, the feed is emptied into the table, and the table's picture around the own
 * aircraft goes to stdout. The feed has to be attached to the fix before any input arrives.
 */
#include "TrafficMode.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <set>
#include <string>
#include <thread>

#include "TrafficPrinter.h"
#include "core/ProcessState.h"
#include "core/SettingsStore.h"
#include "gps/FixState.h"
#include "gps/GpsHost.h"
#include "gps/GpsLinkSupervisor.h"
#include "gps/PortName.h"
#include "gps/SerialChannel.h"
#include "platform/AtomicFile.h"
#include "platform/Clock.h"
#include "traffic/Gdl90Decoder.h"
#include "traffic/Gdl90Framer.h"
#include "traffic/TrafficFeed.h"
#include "traffic/TrafficTable.h"

namespace kestra::nmeatool {

namespace {

constexpr int kTickMs = 500;
constexpr Tick kReceiverCycleMs = 1000;

volatile std::sig_atomic_t interrupted = 0;
void OnSignal(int) { interrupted = 1; }

// The aircraft as the receiver's fix has it.
OwnshipState OwnFrom(const FixState& fix) {
  OwnshipState own;
  if (fix.FixQuality() != 0) own.position = fix.GpsPosition();
  if (fix.TrackMag() != kNoAngle) own.trackTrueDeg = fix.TrueFromMagnetic(fix.TrackMag());
  own.speedKt = fix.GroundSpeedKt();
  own.altitudeFt = fix.GpsAltitudeFt();
  own.magneticVariationDeg = fix.TrackMagnetic(0.0);
  return own;
}

// The fix and the traffic of a recording, ticked by the caller.
struct ReplayState {
  // Members are built in this order and destroyed in reverse: fix is constructed from host and
  // clock, so both must stand before it.
  GpsHost host;
  ManualTickClock clock{1};
  TrafficFeed feed;
  FixState fix{host, clock};
  TrafficTable table;

  ReplayState() { fix.SetTrafficFeed(&feed); }

  void AcceptLines(const std::string& lines) {
    for (size_t start = 0; start < lines.size();) {
      size_t end = lines.find("\r\n", start);
      if (end == std::string::npos) end = lines.size();
      fix.AcceptLine(std::string_view(lines).substr(start, end - start));
      start = end + 2;
    }
  }

  // The input is processed first, so that the picture is drawn around this cycle's own position.
  // The clock moves last: reports are applied and shown at the same time, and the next cycle
  // begins 1000 ms later.
  void EndCycle() {
    fix.ProcessGpsInput();
    table.ApplyAll(feed.TakeAll(), clock.Now());
    std::fputs(TrafficPrinter::Rows(table.Picture(OwnFrom(fix), {}, clock.Now())).c_str(), stdout);
    clock.Advance(kReceiverCycleMs);
  }
};

void ReplayGdl90(const std::string& bytes) {
  ReplayState state;
  Gdl90Decoder decoder(&state.feed);
  uint64_t heartbeats = 0;
  size_t start = 0;
  // Frame by frame, so that a heartbeat ends the second before it.
  for (size_t i = 0; i < bytes.size(); ++i) {
    // Collects bytes up to and including the next flag, or up to the end of the file. With F for
    // the flag, "F a b F" is fed as "F" and then "a b F", so a piece never reaches into a second
    // frame.
    if (static_cast<uint8_t>(bytes[i]) != Gdl90Framer::kFlag && i + 1 < bytes.size()) continue;
    std::string lines;
    decoder.Feed(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()) + start, i + 1 - start), lines);
    start = i + 1;
    if (decoder.Heartbeats() != heartbeats) {
      // The first heartbeat has no second before it to close. With three heartbeats, the second
      // and the third each end a cycle and the call after the loop ends the last one, which gives
      // three ticks.
      if (heartbeats > 0) state.EndCycle();
      heartbeats = decoder.Heartbeats();
    }
    state.AcceptLines(lines);
  }
  state.EndCycle();
}

std::string_view IdentifierOf(std::string_view line) { return line.substr(0, std::min(line.find(','), line.size())); }

void ReplayNmea(const std::string& bytes) {
  ReplayState state;
  std::set<std::string, std::less<>> seen;  // identifiers since the last tick
  size_t start = 0;
  while (start < bytes.size()) {
    size_t end = bytes.find_first_of("\r\n", start);
    if (end == std::string::npos) end = bytes.size();
    std::string_view line(bytes.data() + start, end - start);
    // CR LF counts as one line end, a lone CR or LF too. At the end of the data `end` equals the
    // size, which compare() accepts, and the loop then stops.
    start = bytes.compare(end, 2, "\r\n") == 0 ? end + 2 : end + 1;
    if (line.empty() || line.size() > static_cast<size_t>(SerialChannel::kMaxLine)) continue;
    // A sentence seen before since the last tick starts the next cycle; FLARM sends many
    // $PFLAA and a receiver several $GPGSV in one.
    const std::string_view id = IdentifierOf(line);
    const bool many = id == "$PFLAA" || id.ends_with("GSV");
    // For RMC, GGA, RMC the second RMC ends the cycle before it is accepted itself, and is then
    // the first entry of the emptied set.
    if (!many && seen.contains(id)) {
      state.EndCycle();
      seen.clear();
    }
    if (!many) seen.emplace(id);
    state.fix.AcceptLine(line);
  }
  state.EndCycle();
}

std::string OneLine(std::string text) {
  for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n')) text.replace(at, 1, ": ");
  return text;
}

}  // namespace

int RunTrafficReplay(const ToolOptions& options) {
  std::string bytes;
  if (std::error_code error; !ReadWholeFile(options.replayFile, bytes, error)) {
    std::fprintf(stderr, "kestra-nmea: %s\n", FileErrorText("read", options.replayFile, error).c_str());
    return 1;
  }
  std::printf("%s\n", TrafficPrinter::kCsvHeader);
  // Leading blanks are skipped only to tell the format; the replay still gets all the bytes. A
  // file without anything else counts as NMEA.
  const size_t first = bytes.find_first_not_of(" \t\r\n");
  if (first != std::string::npos && static_cast<uint8_t>(bytes[first]) == Gdl90Framer::kFlag) ReplayGdl90(bytes);
  else ReplayNmea(bytes);
  return 0;
}

int RunTrafficLive(const ToolOptions& options) {
  GpsHost host;
  SystemTickClock clock;
  SettingsStore& settings = Settings();
  TrafficFeed feed;  // before the channels, whose threads fill it
  FixState fix(host, clock);
  fix.SetTrafficFeed(&feed);
  SerialChannel gpsChannel(&settings, clock);
  gpsChannel.SetTrafficFeed(&feed);
  SerialChannel moduleChannel(&settings, clock);
  GpsLinkSupervisor link(gpsChannel, moduleChannel, fix, host, settings, clock);
  link.SetPortSetting(options.port.empty() ? "" : PortSettingFor(options.port, options.baud));
  TrafficTable table;

  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  std::printf("%s\n", TrafficPrinter::kCsvHeader);
  std::string lastStatus = "\x01";  // never a real status, so the first one prints
  bool firstAttempt = true;
  auto next = std::chrono::steady_clock::now();
  for (long n = 0; !interrupted && (options.ticks < 0 || n < options.ticks); ++n) {
    link.ProcessGpsInput();
    const std::string status = link.ConnectionStatus(true);
    // Only the first attempt after the host lookup can end the run; a named port that closes later
    // just shows up in the status.
    if (firstAttempt && !link.LookingUp()) {
      firstAttempt = false;
      if (!options.port.empty() && !gpsChannel.IsOpen()) {
        std::fprintf(stderr, "kestra-nmea: %s\n", OneLine(status).c_str());
        return 1;
      }
    }
    if (status != lastStatus) {
      std::fprintf(stderr, "status: %s\n", status.empty() ? "receiver has a fix" : OneLine(status).c_str());
      lastStatus = status;
    }
    table.ApplyAll(feed.TakeAll(), clock.Now());
    std::fputs(TrafficPrinter::Rows(table.Picture(OwnFrom(fix), {}, clock.Now())).c_str(), stdout);
    std::fflush(stdout);
    // The deadline moves in fixed steps from the start, so the work of a tick does not add up as
    // drift: after 120 ms of work the sleep lasts 380 ms.
    next += std::chrono::milliseconds(kTickMs);
    std::this_thread::sleep_until(next);
  }
  return 0;
}

}  // namespace kestra::nmeatool
