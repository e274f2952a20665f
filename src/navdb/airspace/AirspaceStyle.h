#pragma once

namespace kestra {

class AirspaceRecord;

// How an airspace outline is stroked: its colour-scheme key, whether dashed, and the pen
// width of a map range.
struct AirspaceStyle {
  const char* colourKey = "map.class_x";
  bool dashed = false;

  // Special-use airspace "map.sua"; class D "map.class_d" and class C "map.class_c", both
  // dashed; class B "map.class_b"; any other "map.class_x".
  static AirspaceStyle Of(const AirspaceRecord& airspace);
  // 1 pixel from 100 nm, 2 from 40 nm, 3 from 15 nm, 4 below.
  static int LineWidth(int rangeNm);
  // The label background: "map.background" on a page without base map, else "geo.land".
  static const char* LabelBackground(bool withoutBaseMap);
};

}  // namespace kestra
