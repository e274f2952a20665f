#pragma once
#include <cstdint>
#include <span>
#include <string>

#include "traffic/Gdl90Framer.h"
#include "traffic/OwnshipSentences.h"

namespace kestra {

class TrafficFeed;

// One GDL 90 stream: frames cut, messages decoded, traffic and the ownship's identity to the
// traffic feed, the ownship's fix and attitude as receiver sentences for the line parser.
// Messages Kestra does not read (uplinks, basic reports, vendor messages) are counted and
// skipped; a known message of the wrong length is counted and skipped as well.
class Gdl90Decoder {
 public:
  // `feed` may be null: the stream is then read for its ownship only.
  explicit Gdl90Decoder(TrafficFeed* feed) : feed_(feed) {}

  // Appends the sentences (whole lines ending in "\r\n") the bytes' messages make to `lines`.
  void Feed(std::span<const uint8_t> bytes, std::string& lines);
  // Forgets a frame under way (a new connection).
  void Reset() { framer_.Reset(); }

  const Gdl90Framer::Counts& Frames() const { return framer_.Stats(); }
  uint64_t Skipped() const { return skipped_; }
  uint64_t Malformed() const { return malformed_; }
  uint64_t TrafficReports() const { return trafficReports_; }
  // Heartbeats so far: a box sends one at the start of every second.
  uint64_t Heartbeats() const { return heartbeats_; }

 private:
  void OnMessage(std::span<const uint8_t> message, std::string& lines);

  TrafficFeed* feed_;
  Gdl90Framer framer_;
  OwnshipSentences ownship_;
  uint64_t skipped_ = 0;
  uint64_t malformed_ = 0;
  uint64_t trafficReports_ = 0;
  uint64_t heartbeats_ = 0;
};

}  // namespace kestra
