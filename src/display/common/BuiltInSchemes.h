#pragma once
#include <cstddef>
#include <map>
#include <span>
#include <string>

#include "display/common/RgbColor.h"

namespace kestra {

// One colour key with its values in the day ("Default") and night ("Night-Flight") schemes.
struct BuiltInColor {
  const char* key;
  RgbColor day;
  RgbColor night;
};

inline constexpr size_t kColorKeyCount = 43;

// The 43 colour keys every drawing asks for, with their built-in values.
std::span<const BuiltInColor> BuiltInColors();

using SchemeEntries = std::map<std::string, RgbColor>;

// Fills (replacing) the 43 keys with the day or the night values.
void StoreDayColors(SchemeEntries& table);
void StoreNightColors(SchemeEntries& table);
// The "<Default2>" variant on top of the day values: brighter VORs and terrain, obstacles in
// the terrain warning colours. The order matters: the obstacle keys copy current values.
void ApplyDefault2(SchemeEntries& table);

}  // namespace kestra
