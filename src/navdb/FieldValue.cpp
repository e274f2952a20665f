/*
 * Converts each kind of field between stored bytes, a number and text. Make picks the class from
 * the field type, SetBytes then fills the value and GetBytes gives the bytes back. The 32-bit
 * kinds share Load32 and Store32, so short input is padded and their output is four bytes long.
 */
#include "navdb/FieldValue.h"

#include <cstdio>
#include <cstring>

#include "navdb/NgFormat.h"

namespace kestra {
namespace {

// Missing bytes count as zero and bytes after the fourth are ignored, so the little-endian bytes
// 34 12 give 0x1234; null or empty input gives 0.
uint32_t Load32(const uint8_t* bytes, size_t length) {
  uint8_t four[4] = {0, 0, 0, 0};
  if (bytes && length) std::memcpy(four, bytes, length < 4 ? length : 4);
  return ng2::ReadU32(four);
}

void Store32(std::vector<uint8_t>& buffer, uint32_t value) {
  buffer.resize(4);
  ng2::WriteU32(buffer.data(), value);
}

std::string Printf(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

}  // namespace

const std::string& FieldValue::Text() const {
  // Static, because the returned reference must outlive the call.
  static const std::string kEmpty;
  return kEmpty;
}

std::unique_ptr<FieldValue> FieldValue::Make(int type) {
  switch (type) {
    case ng2::kFieldInteger: return std::make_unique<IntegerValue>();
    case ng2::kFieldBlob: return std::make_unique<BlobValue>();
    case ng2::kFieldString: return std::make_unique<StringValue>();
    case ng2::kFieldCoordinate:
    case ng2::kFieldScaled:
    // One class serves three types; the number passed on selects the scale and is what GetType
    // reports.
    case ng2::kFieldFixedPoint: return std::make_unique<ScaledValue>(type);
    case ng2::kFieldStringRef: return std::make_unique<StringRefValue>();
    default: return nullptr;
  }
}

size_t IntegerValue::GetBytes(std::vector<uint8_t>& buffer) const {
  Store32(buffer, static_cast<uint32_t>(value));
  return 4;
}
void IntegerValue::SetBytes(const uint8_t* bytes, size_t length) {
  value = static_cast<int32_t>(Load32(bytes, length));
}
std::string IntegerValue::Format() const { return std::to_string(value); }

size_t BlobValue::GetBytes(std::vector<uint8_t>& buffer) const {
  buffer = bytes;
  return bytes.size();
}
void BlobValue::SetBytes(const uint8_t* data, size_t length) {
  if (data && length) bytes.assign(data, data + length);
  else bytes.clear();
}
std::string BlobValue::Format() const {
  std::string text;
  char hex[8];
  for (uint8_t b : bytes) {
    // Each byte is followed by a space, the last one too: 0a ff gives "0a ff ".
    std::snprintf(hex, sizeof hex, "%02x ", b);
    text += hex;
  }
  return text;
}
std::string BlobValue::FormatDisplay() const {
  std::string text;
  for (uint8_t b : bytes) {
    if (b == 0) break;
    // Clearing bit 7 turns 0xC1 into 'A'.
    text.push_back(static_cast<char>(b & 0x7F));
  }
  return text;
}
// The pattern is read as unsigned, so ff ff ff ff gives 4294967295 here, and FieldSet::Int turns
// that into -1.
double BlobValue::Number() const { return Load32(bytes.data(), bytes.size()); }

size_t StringValue::GetBytes(std::vector<uint8_t>& buffer) const {
  buffer.assign(text.begin(), text.end());
  return buffer.size();
}
void StringValue::SetBytes(const uint8_t* bytes, size_t length) {
  // The length decides, not a terminator, so NUL bytes inside the text are kept.
  text.assign(reinterpret_cast<const char*>(bytes), length);
}

ScaledValue::ScaledValue(int type) : type_(type) {
  scale_ = type == ng2::kFieldCoordinate ? ng2::kCoordinateScale
           : type == ng2::kFieldScaled   ? ng2::kScaledScale
                                         : ng2::kFixedPointScale;
}
size_t ScaledValue::GetBytes(std::vector<uint8_t>& buffer) const {
  Store32(buffer, static_cast<uint32_t>(raw));
  return 4;
}
void ScaledValue::SetBytes(const uint8_t* bytes, size_t length) {
  raw = static_cast<int32_t>(Load32(bytes, length));
}
std::string ScaledValue::Format() const {
  return Printf(type_ == ng2::kFieldFixedPoint ? "%.3f" : "%.6f", Number());
}

size_t StringRefValue::GetBytes(std::vector<uint8_t>& buffer) const {
  Store32(buffer, offset);
  return 4;
}
void StringRefValue::SetBytes(const uint8_t* bytes, size_t length) {
  // The string pool is not consulted here, so Text() of this kind stays empty and Number() gives
  // the offset.
  offset = Load32(bytes, length);
}

}  // namespace kestra
