#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace kestra {

// Cuts a GDL 90 byte stream into messages. A frame stands between two 0x7E flags; inside it
// 0x7D escapes the next byte, which was sent exclusive-or 0x20; its last two bytes are the CRC
// of the rest. A frame with a bad CRC, a bad escape or a wrong length costs only itself: the
// next flag starts afresh. Bytes before the first flag are skipped (the stream was joined in a
// frame's middle). The state carries over between chunks, so a frame may span datagrams.
class Gdl90Framer {
 public:
  static constexpr uint8_t kFlag = 0x7E;
  static constexpr uint8_t kEscape = 0x7D;
  static constexpr uint8_t kEscapeXor = 0x20;
  // The largest message of the document is the uplink (436 bytes); a longer frame is dropped.
  static constexpr size_t kLargestMessage = 512;
  static constexpr size_t kCrcBytes = 2;

  struct Counts {
    uint64_t messages = 0;
    uint64_t badCrc = 0;
    uint64_t badEscape = 0;  // 0x7D right before a flag
    uint64_t badLength = 0;  // too short for an ID and a CRC, or too long
  };

  // Calls `onMessage(std::span<const uint8_t>)` with the ID and data of each good frame (the
  // span is valid during the call only).
  template <class OnMessage>
  void Feed(std::span<const uint8_t> bytes, OnMessage&& onMessage) {
    for (uint8_t byte : bytes)
      if (Push(byte)) onMessage(Message());
  }

  // One byte; true when it closed a good frame, whose ID and data Message() then holds until
  // the next byte.
  bool Push(uint8_t byte);
  std::span<const uint8_t> Message() const { return {frame_.data(), messageLength_}; }
  const Counts& Stats() const { return counts_; }
  // Forgets the frame under way (a new connection starts).
  void Reset();

 private:
  bool Finish();

  std::array<uint8_t, kLargestMessage + kCrcBytes> frame_{};
  size_t length_ = 0;
  size_t messageLength_ = 0;
  bool synced_ = false;
  bool escaped_ = false;
  bool overflow_ = false;
  Counts counts_;
};

}  // namespace kestra
