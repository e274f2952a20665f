#include "navdb/airspace/AirspaceStyle.h"

#include "navdb/AirspaceRecord.h"

namespace kestra {
namespace {
constexpr int kClassB = 1;
constexpr int kClassC = 2;
constexpr int kClassD = 3;
}  // namespace

AirspaceStyle AirspaceStyle::Of(const AirspaceRecord& airspace) {
  if (airspace.IsSua()) return {"map.sua", false};
  switch (airspace.classOrType) {
    case kClassD: return {"map.class_d", true};
    case kClassC: return {"map.class_c", true};
    case kClassB: return {"map.class_b", false};
    default: return {"map.class_x", false};
  }
}

int AirspaceStyle::LineWidth(int rangeNm) {
  if (rangeNm >= 100) return 1;
  if (rangeNm >= 40) return 2;
  if (rangeNm >= 15) return 3;
  return 4;
}

const char* AirspaceStyle::LabelBackground(bool) {
  // The page's background on terrain too: the land colour is too light behind some outline
  // colours, and a box of the background reads on every terrain band.
  return "map.background";
}

}  // namespace kestra
