#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "traffic/Gdl90Messages.h"

namespace kestra::gdl90 {

// The inverse of the decoders, for tests, benchmarks and test senders: each message as its ID
// and data, and the frame that carries a message (CRC appended, flag and escape bytes escaped,
// a flag on either side).
std::vector<uint8_t> Frame(std::span<const uint8_t> message);

std::vector<uint8_t> EncodeHeartbeat(const Heartbeat& heartbeat);
// `id` is kOwnshipReport or kTrafficReport. Values are rounded to the message's steps and
// clamped to its ranges; a position, altitude or velocity marked absent is sent as such.
std::vector<uint8_t> EncodeTargetReport(uint8_t id, const TargetReport& report);
std::vector<uint8_t> EncodeGeoAltitude(const GeoAltitude& altitude);
std::vector<uint8_t> EncodeAhrsReport(const AhrsReport& ahrs);

}  // namespace kestra::gdl90
