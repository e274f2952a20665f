/*
 * Routes each message the framer completes by its first byte, the ID. Ownship messages become text
 * appended to `lines` in stream order, and target reports also go to the feed when there is one. A
 * case that decodes returns at once; one that fails breaks out to the malformed count at the end.
 */
#include "traffic/Gdl90Decoder.h"

#include "traffic/Gdl90Messages.h"
#include "traffic/TrafficFeed.h"
#include "traffic/TrafficReports.h"

namespace kestra {

void Gdl90Decoder::Feed(std::span<const uint8_t> bytes, std::string& lines) {
  framer_.Feed(bytes, [&](std::span<const uint8_t> message) { OnMessage(message, lines); });
}

// Reading m[0] needs no size test: the framer passes on only frames with at least one byte before
// the CRC.
void Gdl90Decoder::OnMessage(std::span<const uint8_t> m, std::string& lines) {
  // Any other message releases the waiting GGA first, so its text precedes whatever this message
  // adds.
  if (m[0] != gdl90::kOwnshipGeoAltitude && m[0] != gdl90::kOwnshipReport && m[0] != gdl90::kHeartbeat)
    lines += ownship_.TakeWaitingGga();
  switch (m[0]) {
    case gdl90::kHeartbeat:
      if (auto h = gdl90::DecodeHeartbeat(m)) {
        ++heartbeats_;
        lines += ownship_.OnHeartbeat(*h);
        return;
      }
      break;
    case gdl90::kOwnshipReport:
      if (auto r = gdl90::DecodeTargetReport(m)) {
        lines += ownship_.OnOwnship(*r);
        if (feed_) feed_->Push(OwnshipFromGdl90(*r));
        return;
      }
      break;
    case gdl90::kOwnshipGeoAltitude:
      if (auto g = gdl90::DecodeGeoAltitude(m)) {
        lines += ownship_.OnGeoAltitude(*g);
        return;
      }
      break;
    case gdl90::kTrafficReport:
      if (auto r = gdl90::DecodeTargetReport(m)) {
        ++trafficReports_;
        if (feed_) feed_->Push(TrafficFromGdl90(*r));
        return;
      }
      break;
    case gdl90::kAhrsReport:
      if (auto a = gdl90::DecodeAhrsReport(m)) {
        lines += ownship_.OnAhrs(*a);
        return;
      }
      // Other vendors use 0x4C for other things: skipped, not malformed.
      ++skipped_;
      return;
    default:
      ++skipped_;
      return;
  }
  ++malformed_;
}

}  // namespace kestra
