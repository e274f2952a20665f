#pragma once
#include <cstdint>

#include "terrain/MapDetail.h"

namespace kestra::basemapmask {

// The base map's internal feature mask from "MapMask2": 0 when bit 0 (map off) is set; each
// preferences item's enable bit, and its label bit (item bit + 16) only with the enable bit.
uint32_t FromMapMask2(uint32_t mapMask2);
// The enable bit of a feature class (0 for the classes drawn whenever the map is on).
uint32_t EnableBit(int featureClass);
// The label bit of a class: its enable bit shifted left by 16.
inline uint32_t LabelBit(int featureClass) { return EnableBit(featureClass) << 16; }
// The order classes are drawn in one pass (0 the ".map" files, 1 the ".hi.map" files).
inline constexpr int kBoundaries = mapdetail::kBoundaries;
inline constexpr int kEndOfPass = mapdetail::kEndOfPass;
inline const int* PassOrder(int pass) { return mapdetail::PassOrder(pass); }

}  // namespace kestra::basemapmask
