#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace kestra::ng2 {

// Layout of the binary ".ng2" navigation database files, shared by reader and writer.
// All integers are little-endian; offsets are absolute file offsets.
inline constexpr size_t kHeaderSize = 64;
inline constexpr size_t kMagicOffset = 0;
inline constexpr size_t kMagicSize = 10;
inline constexpr size_t kFullChecksumOffset = 10;
inline constexpr size_t kLetterOffset = 14;
inline constexpr size_t kTableDirOffset = 18;
inline constexpr size_t kAreaDirOffset = 22;
inline constexpr size_t kPoolOffset = 26;
inline constexpr size_t kDateOffset = 30;
inline constexpr size_t kDefaultLatOffset = 34;
inline constexpr size_t kDefaultLonOffset = 38;
inline constexpr size_t kExtraWordOffset = 42;
inline constexpr size_t kObstacleOffset = 46;
inline constexpr size_t kQuickChecksumOffset = 50;
// The full checksum covers everything from here to the end of the file.
inline constexpr size_t kChecksummedFrom = 14;
// The quick checksum covers this many header bytes from kChecksummedFrom, then the file size.
inline constexpr size_t kQuickChecksumBytes = 36;

inline constexpr char kMagicPrefix[] = "NavDb";
// The format this reader is written for; files must share its major version and be >= 4.3.
inline constexpr double kReaderVersion = 4.7;
inline constexpr double kOldestVersion = 4.3;
// From this version on a verified file has its full checksum cleared.

inline constexpr size_t kNameSize = 8;
inline constexpr uint32_t kMaxKeyFields = 3;

// Field types of the table directory.
enum FieldType : uint8_t {
  kFieldInteger = 1,
  kFieldBlob = 2,
  kFieldString = 3,
  kFieldCoordinate = 4,   // millionths of a degree
  kFieldScaled = 5,       // ten-thousandths
  kFieldFixedPoint = 6,   // 16 fraction bits
  kFieldStringRef = 7,    // pool offset, text fetched on demand
};

inline constexpr double kCoordinateScale = 1e-6;
inline constexpr double kScaledScale = 0.0001;
inline constexpr double kFixedPointScale = 1.0 / 65536.0;

// Strings are read up to this many bytes.
inline constexpr size_t kMaxStringLength = 1024;

// Obstacle records: latitude and longitude (float radians) and a packed u32.
inline constexpr size_t kObstacleRecordSize = 12;
inline constexpr uint32_t PackObstacle(uint32_t flags, uint32_t heightFt, uint32_t groundFt) {
  return (flags & 0xF) | ((heightFt & 0x1FFF) << 4) | ((groundFt & 0x7FFF) << 17);
}

// Tile areas of 1 x 1 degree: a letter ('N' navaids, 'A' and 'P' airports, 'W' fixes, 'B'
// airspace) and "_%03d%03d" of the longitude index (whole degree brought into [-180, 180),
// plus 180) and the latitude index (brought into [-90, 90), plus 90).
inline int TileLonIndex(long degree) { return static_cast<int>(((degree + 180) % 360 + 360) % 360); }
inline int TileLatIndex(long degree) { return static_cast<int>(((degree + 90) % 180 + 180) % 180); }
inline std::string TileName(char letter, int lonIndex, int latIndex) {
  char name[16];
  std::snprintf(name, sizeof name, "%c_%03d%03d", letter, lonIndex, latIndex);
  return name;
}

inline uint32_t ReadU32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
inline int32_t ReadI32(const uint8_t* p) { return static_cast<int32_t>(ReadU32(p)); }
inline void WriteU32(uint8_t* p, uint32_t v) {
  p[0] = uint8_t(v);
  p[1] = uint8_t(v >> 8);
  p[2] = uint8_t(v >> 16);
  p[3] = uint8_t(v >> 24);
}

}  // namespace kestra::ng2
