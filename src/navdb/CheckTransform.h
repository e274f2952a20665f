#pragma once
#include <cstddef>
#include <cstdint>

namespace kestra::ng2 {

// The running-key transform whose output bytes are summed into the files' checksums (the
// construction of the Type 1 font encryption, with constants of our own). Reader and writer
// share these three constants; changing one makes every existing file "Corrupted".
inline constexpr uint16_t kCheckInitialKey = 0x4B73;
inline constexpr uint16_t kCheckC1 = 0xA36D;
inline constexpr uint16_t kCheckC2 = 0x1F2B;

class CheckTransform {
 public:
  void Feed(const uint8_t* bytes, size_t count) {
    for (size_t i = 0; i < count; ++i) {
      uint8_t out = static_cast<uint8_t>(bytes[i] ^ (key_ >> 8));
      // Unsigned arithmetic: the product leaves the range of int.
      key_ = static_cast<uint16_t>((uint32_t(out) + key_) * uint32_t(kCheckC1) + kCheckC2);
      sum_ += out;
    }
  }
  uint32_t Sum() const { return sum_; }

 private:
  uint16_t key_ = kCheckInitialKey;
  uint32_t sum_ = 0;
};

// The quick checksum: header bytes 14 to 49, then the file size as a little-endian u32.
inline uint32_t QuickChecksum(const uint8_t* headerFrom14, uint32_t fileSize) {
  CheckTransform check;
  check.Feed(headerFrom14, 36);
  uint8_t size[4] = {uint8_t(fileSize), uint8_t(fileSize >> 8), uint8_t(fileSize >> 16),
                     uint8_t(fileSize >> 24)};
  check.Feed(size, 4);
  return check.Sum();
}

}  // namespace kestra::ng2
