#pragma once

namespace kestra {

// Where a label of the view goes, in client coordinates.
struct LabelBox {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  friend bool operator==(const LabelBox&, const LabelBox&) = default;
};

}  // namespace kestra
