#pragma once
#include <cstdint>

#include "nav/DocumentOptions.h"

namespace kestra {

// Which navaids the moving map collects for a frame and which of those it draws.
namespace navaidrules {

inline constexpr uint32_t kRotateBit = 0x1000000;
inline constexpr uint32_t kHighBit = 0x2000000;
inline constexpr uint32_t kVrpBit = 0x4000000;

// The navaid flags word: with "RotateNavaids" the class of each kind (0 low, 1 high,
// 2 terminal, 3 VRP, 4 hidden) from "RotateMask"; otherwise the "HighNavaids" and
// "VRPNavaids" switches.
uint32_t FlagsWord(const DocumentOptions& options);

// Whether a record (type bits of NavRecord; usage byte for VORs, NDBs and fixes) passes the
// declutter filter of "ViewMask" and the flags word.
bool PassesDeclutter(int type, uint8_t usage, int viewMask, uint32_t flagsWord);

// What the collection decides on.
struct Candidate {
  int type = 0;
  uint8_t usage = 0;
  uint32_t airportFlags = 0;
  uint8_t statusByte = 0;  // the record's database currency: not used by the range rules
  bool inPlan = false;
  bool selected = false;
};
// Whether a record of the frame's area becomes a label at a range.
bool ShouldCollect(const Candidate& c, int rangeNm);

}  // namespace navaidrules
}  // namespace kestra
