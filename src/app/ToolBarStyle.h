#pragma once

namespace kestra {

// The tool bar's placement, kept as control-bar style bits in "cbStyles" so that it comes back
// where the pilot left it. The side of the window is one of four alignment bits; every other
// bit is kept as it was read.
enum class ToolBarSide { kLeft, kTop, kRight, kBottom };

inline constexpr int kDefaultToolBarStyle = 0x404134;  // docked on the right

ToolBarSide SideFromStyle(int style);
int StyleWithSide(int style, ToolBarSide side);

}  // namespace kestra
