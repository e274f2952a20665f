#pragma once
#include <string>
#include <string_view>

namespace kestra {

// Text files may come as single bytes or as two-byte little-endian text. Taken in chunks of
// 1024 bytes: a chunk that starts with 0xFF 0xFE, or of even length whose odd bytes are all
// zero, keeps only its low bytes (without the byte-order mark); any other chunk stays as it is.
std::string NarrowTwoByteText(std::string_view bytes);

}  // namespace kestra
