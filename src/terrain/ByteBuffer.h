#pragma once
#include <bit>
#include <cstdint>
#include <string>
#include <string_view>

namespace kestra {

// Little-endian bytes of a file being written, with fields patched in once their values
// (offsets of later parts) are known.
class ByteBuffer {
 public:
  uint64_t Size() const { return bytes_.size(); }
  const std::string& Bytes() const { return bytes_; }

  void PutU16(uint16_t v) { Put(v, 2); }
  void PutU32(uint32_t v) { Put(v, 4); }
  void PutI32(int32_t v) { Put(static_cast<uint32_t>(v), 4); }
  void PutF32(float v) { Put(std::bit_cast<uint32_t>(v), 4); }
  void PutBytes(std::string_view b) { bytes_.append(b); }
  void PutZeros(uint64_t n) { bytes_.append(n, '\0'); }
  // Appends `n` zero bytes and returns where they start.
  uint64_t Reserve(uint64_t n) {
    uint64_t at = Size();
    PutZeros(n);
    return at;
  }
  void PatchU32(uint64_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes_[at + i] = static_cast<char>(v >> (8 * i) & 0xFF);
  }
  void PatchI32(uint64_t at, int32_t v) { PatchU32(at, static_cast<uint32_t>(v)); }
  void PatchF32(uint64_t at, float v) { PatchU32(at, std::bit_cast<uint32_t>(v)); }

 private:
  void Put(uint32_t v, int n) {
    for (int i = 0; i < n; ++i) bytes_.push_back(static_cast<char>(v >> (8 * i) & 0xFF));
  }
  std::string bytes_;
};

}  // namespace kestra
