/*
 * Collects unescaped bytes until a flag closes the frame, then checks length and CRC and counts
 * the outcome. The closing flag also opens the next frame.
 */
#include "traffic/Gdl90Framer.h"

#include "traffic/Gdl90Crc.h"

namespace kestra {

bool Gdl90Framer::Push(uint8_t byte) {
  if (byte == kFlag) {
    // Two flags in a row enclose nothing, so they are neither checked nor counted as a bad length.
    const bool good = synced_ && (length_ > 0 || escaped_ || overflow_) && Finish();
    synced_ = true;
    length_ = 0;
    escaped_ = false;
    overflow_ = false;
    return good;
  }
  if (!synced_ || overflow_) return false;
  if (escaped_) {
    byte ^= kEscapeXor;
    escaped_ = false;
  } else if (byte == kEscape) {
    escaped_ = true;
    return false;
  }
  if (length_ == frame_.size()) {
    overflow_ = true;
    return false;
  }
  frame_[length_++] = byte;
  return false;
}

bool Gdl90Framer::Finish() {
  if (escaped_) {
    ++counts_.badEscape;
    return false;
  }
  if (overflow_ || length_ < 1 + kCrcBytes) {
    ++counts_.badLength;
    return false;
  }
  const size_t message = length_ - kCrcBytes;
  // The low byte comes first: 0x21 then 0x43 is 0x4321.
  const uint16_t sent = static_cast<uint16_t>(frame_[message] | (frame_[message + 1] << 8));
  if (Gdl90Crc({frame_.data(), message}) != sent) {
    ++counts_.badCrc;
    return false;
  }
  messageLength_ = message;
  ++counts_.messages;
  return true;
}

void Gdl90Framer::Reset() {
  length_ = 0;
  messageLength_ = 0;
  synced_ = false;
  escaped_ = false;
  overflow_ = false;
}

}  // namespace kestra
