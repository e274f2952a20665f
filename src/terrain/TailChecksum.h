#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/ReadOnlyFile.h"

namespace kestra {

// The checksum of the high-resolution map and elevation files: over the last 256 bytes,
// s = (s + b) * 2 in 32-bit unsigned arithmetic.
uint32_t TailChecksum(std::string_view lastBytes);
// The checksum of a file's last 256 bytes; none when the file is shorter or cannot be read.
std::optional<uint32_t> FileTailChecksum(const ReadOnlyFile& file);

}  // namespace kestra
