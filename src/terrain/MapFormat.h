#pragma once
#include <cstdint>

namespace kestra {

// Layout constants of the base-map (".map", ".hi.map") and elevation (".elv", ".hi.elv")
// files. All values are little-endian.
namespace mapformat {

inline constexpr uint32_t kMapMagic = 0x12345678;
inline constexpr uint32_t kHiMapMagic = 0x11112222;
inline constexpr uint32_t kElevationMagic = 0xBEEFBEEF;
inline constexpr uint32_t kMajorVersion = 4;
// A version word is major << 16 | minor << 8 | patch; only the major number must match.
inline constexpr uint32_t MajorOf(uint32_t version) { return version >> 16; }
inline constexpr uint32_t MakeVersion(uint32_t major, uint32_t minor, uint32_t patch) {
  return major << 16 | minor << 8 | patch;
}

inline constexpr int kClassCount = 16;

// .map header (also the header of every tile of a .hi.map).
inline constexpr int64_t kHeaderSize = 192;
inline constexpr int kOffMagic = 0;
inline constexpr int kOffWest = 4;
inline constexpr int kOffEast = 8;
inline constexpr int kOffSouth = 12;
inline constexpr int kOffNorth = 16;
inline constexpr int kOffGridColumns = 20;
inline constexpr int kOffGridRows = 24;
inline constexpr int kOffLabelBaseA = 28;
inline constexpr int kOffPointBlockA = 32;
inline constexpr int kOffLabelBaseB = 36;
inline constexpr int kOffPointBlockB = 40;
inline constexpr int kOffVersion = 44;
inline constexpr int kOffElevationHeader = 48;
inline constexpr int kOffLabelBases = 64;  // 16 x (label base, unused word)
inline constexpr int64_t kSectionTable = 192;  // 16 x u32
inline constexpr int64_t kIndexTable = 256;    // 16 x u32
inline constexpr int64_t kSheetPrefixSize = 320;  // header and both tables

// .hi.map header.
inline constexpr int kOffHiVersion = 20;
inline constexpr int kOffHiChecksum = 60;
inline constexpr int64_t kTileTable = 192;
inline constexpr int kTileColumnsPerDegree = 4;

// Feature records.
inline constexpr int64_t kFeatureRecordSize = 28;
inline constexpr uint32_t kDataOffsetMask = 0x7FFFFFFF;
inline constexpr uint32_t kDataFlagBit = 0x80000000;

// Point blocks: u16 label offset, f32 latitude, f32 longitude (degrees).
inline constexpr int64_t kPointRecordSize = 10;

// Elevation header.
inline constexpr int64_t kElevationHeaderSize = 32;
inline constexpr int kOffElvVersion = 4;
inline constexpr int kOffElvColumns = 8;
inline constexpr int kOffElvRows = 12;
inline constexpr int kOffElvChecksum = 16;

// Checksums cover the last bytes of a file.
inline constexpr int64_t kChecksumSpan = 256;

// Label identifiers: map file index << 25 | byte offset of the text in that file.
inline constexpr int kLabelFileShift = 25;
inline constexpr uint32_t kLabelOffsetMask = 0x1FFFFFF;
inline constexpr int kMaxLabelLength = 127;

// Spatial index cells are 1/3 degree high.
inline constexpr double kIndexCellsPerDegree = 3.0;

// Class of the elevation bands, whose section lives in the elevation file.
inline constexpr int kElevationClass = 4;
// Populated places, the class that also offers the point-block labels.
inline constexpr int kPopulatedClass = 5;

}  // namespace mapformat
}  // namespace kestra
