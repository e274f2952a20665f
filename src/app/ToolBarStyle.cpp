/*
 * Translates between the stored style number and the side of the window the tool bar is docked on,
 * using bit masks and no state.
 */
#include "app/ToolBarStyle.h"

namespace kestra {

namespace {
constexpr int kAlignLeft = 0x1000, kAlignTop = 0x2000, kAlignRight = 0x4000, kAlignBottom = 0x8000;
constexpr int kAlignAny = 0xF000;
constexpr int kFloating = 0x0001;
}  // namespace

ToolBarSide SideFromStyle(int style) {
  // If several side bits are set, top wins, then bottom, then left. Right is the answer for
  // everything else, including a style with no side bit.
  if (style & kAlignTop) return ToolBarSide::kTop;
  if (style & kAlignBottom) return ToolBarSide::kBottom;
  if (style & kAlignLeft) return ToolBarSide::kLeft;
  return ToolBarSide::kRight;
}

int StyleWithSide(int style, ToolBarSide side) {
  int bit = side == ToolBarSide::kLeft ? kAlignLeft
            : side == ToolBarSide::kTop ? kAlignTop
            : side == ToolBarSide::kBottom ? kAlignBottom
                                           : kAlignRight;
  // The old side bits go first, so exactly one remains, and the floating bit is cleared as well.
  // With 0x404134 and kLeft, masking gives 0x400134 and the result is 0x401134.
  return (style & ~(kAlignAny | kFloating)) | bit;
}

}  // namespace kestra
