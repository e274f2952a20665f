#pragma once
#include <cstdint>
#include <span>

namespace kestra {

// The frame check of GDL 90: the CCITT polynomial x^16 + x^12 + x^5 + 1 with a start value of 0,
// over the message ID and data before any byte is escaped, computed the way the interface
// document's table-driven routine computes it (the byte enters after the table step, so this
// is not the common XMODEM form). The frame carries it least significant byte first.
uint16_t Gdl90Crc(std::span<const uint8_t> message);

}  // namespace kestra
