/*
 * Translates the "MapMask2" setting into the internal mask that selects base-map classes. Bit 0
 * switches the map off: the result is 0, and BaseMapLayer::Build then draws nothing.
 */
#include "display/map/BaseMapMask.h"

namespace kestra::basemapmask {

namespace {
struct ItemBit {
  int item;           // "MapMask2" bit
  uint32_t internal;  // internal enable bits
};
constexpr ItemBit kItems[] = {{1, 0x2},   {2, 0x400}, {3, 0x80},   {4, 0x4},    {5, 0x8},
                              {6, 0x40},  {7, 0x820}, {8, 0x10},   {9, 0x1000}, {10, 0x2000}};
}  // namespace

uint32_t FromMapMask2(uint32_t m) {
  if (m & 1) return 0;
  uint32_t out = 0x100 | 0x200;
  for (const ItemBit& b : kItems) {
    if (!(m & (1u << b.item))) continue;
    out |= b.internal;
    // The upper half carries the label bits: setting bits 5 and 21 gives 0x80308, including the
    // two bits that are always on.
    if (m & (1u << (b.item + 16))) out |= b.internal << 16;
  }
  return out;
}

uint32_t EnableBit(int c) {
  switch (c) {
    case 1: return 0x2;
    case 2: return 0x4;
    case 3: return 0x8;
    case 4: return 0x10;
    case 5: return 0x20;
    case 6: return 0x40;
    case 7: return 0x80;
    case 10: return 0x400;
    default: return 0;
  }
}

}  // namespace kestra::basemapmask
