// Feeds arbitrary bytes as GDL 90 datagrams through the framer, the decoders, the ownship's
// receiver sentences and the traffic table. The first byte cuts the rest into datagrams of
// 1 to 256 bytes; every good frame's message is also decoded by each decoder whatever its ID.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "gps/FixState.h"
#include "gps/GpsHost.h"
#include "traffic/Gdl90Decoder.h"
#include "traffic/Gdl90Framer.h"
#include "traffic/Gdl90Messages.h"
#include "traffic/TrafficFeed.h"
#include "traffic/TrafficTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const size_t chunk = static_cast<size_t>(data[0]) + 1;
  std::span<const uint8_t> bytes(data + 1, size - 1);

  kestra::TrafficFeed feed;
  kestra::Gdl90Decoder decoder(&feed);
  kestra::GpsHost host;
  kestra::ManualTickClock clock(0xFFFFF000u);  // near the wrap of the tick counter
  kestra::FixState fix(host, clock);
  kestra::TrafficTable table;
  kestra::OwnshipState own;
  own.position = kestra::GeoPoint(0.7167, -1.2864);
  own.trackTrueDeg = 45;
  own.speedKt = 110;
  own.altitudeFt = 3000;
  for (size_t at = 0; at < bytes.size(); at += chunk) {
    std::string lines;
    decoder.Feed(bytes.subspan(at, std::min(chunk, bytes.size() - at)), lines);
    for (size_t start = 0; start < lines.size();) {
      size_t end = lines.find("\r\n", start);
      if (end == std::string::npos) end = lines.size();
      fix.AcceptLine(std::string_view(lines).substr(start, end - start));
      start = end + 2;
    }
    fix.ProcessGpsInput();
    clock.Advance(700);
    table.ApplyAll(feed.TakeAll(), clock.Now());
    (void)table.Picture(own, kestra::TrafficFilter{2700, true}, clock.Now());
  }
  kestra::Gdl90Framer framer;
  framer.Feed(bytes, [](std::span<const uint8_t> message) {
    (void)kestra::gdl90::DecodeHeartbeat(message);
    (void)kestra::gdl90::DecodeTargetReport(message);
    (void)kestra::gdl90::DecodeGeoAltitude(message);
    (void)kestra::gdl90::DecodeAhrsReport(message);
  });
  return 0;
}
