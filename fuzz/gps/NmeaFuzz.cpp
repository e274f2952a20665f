// Feeds arbitrary receiver bytes through line cutting, OnLine and ParseSentence. The checksum
// stops most random lines in OnLine, so each line is also parsed directly.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "gps/FixState.h"
#include "gps/LineAssembler.h"
#include "gps/SerialChannel.h"

namespace {

struct FuzzHost : kestra::GpsHost {
  bool simulator = false;
  bool ignore = false;
  double database = kestra::kNoAngle;
  bool SimulatorOn() const override { return simulator; }
  bool IgnoreMagVar() const override { return ignore; }
  double MagVarDatabase() const override { return database; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  FuzzHost host;
  host.simulator = (data[0] & 1) != 0;
  host.ignore = (data[0] & 2) != 0;
  if (data[0] & 4) host.database = static_cast<double>(data[0]) - 128.0;
  kestra::ManualTickClock clock(0xFFFFF000u);  // near the wrap of the tick counter
  kestra::FixState fix(host, clock);
  kestra::SerialChannel channel(nullptr, clock);
  kestra::LineAssembler rx;
  const char* bytes = reinterpret_cast<const char*>(data + 1);
  int n = static_cast<int>(size - 1);

  // The channel's path: chunks of up to 97 bytes, lines of at most 159 characters.
  char line[kestra::SerialChannel::kMaxLine + 1];
  int ticks = 0;
  for (int at = 0; at < n; at += 97) {
    rx.Append(bytes + at, std::min(97, n - at));
    for (;;) {
      int length = rx.ExtractLine(line, kestra::SerialChannel::kMaxLine);
      if (length == kestra::LineAssembler::kNothing) break;
      if (length <= 0) continue;
      line[length] = '\0';
      fix.OnLine(channel, line, length);
      fix.ParseSentence(std::string_view(line, static_cast<size_t>(length)));
      if (++ticks % 3 == 0) {
        fix.RequestSky();
        clock.Advance(1700);
        fix.ProcessGpsInput();
      }
    }
  }
  // Lines split at '\n' alone reach OnLine without the channel too (replays do that).
  std::string_view all(bytes, static_cast<size_t>(n));
  while (!all.empty()) {
    size_t cut = all.find('\n');
    std::string_view one = all.substr(0, cut);
    fix.AcceptLine(one);
    fix.ParseSentence(one);
    all = cut == std::string_view::npos ? std::string_view() : all.substr(cut + 1);
  }
  fix.ProcessGpsInput();
  (void)fix.TrueFromMagnetic(fix.TrackMag());
  (void)fix.HasFix(true);
  return 0;
}
