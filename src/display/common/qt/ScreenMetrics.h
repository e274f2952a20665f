#pragma once
#include "display/common/DisplayScale.h"

class QWidget;

namespace kestra {

// The facts of the screen `widget`'s window is on (the primary screen before it is shown),
// with the window's size, for the display's scale.
ScreenFacts ScreenFactsOf(const QWidget& widget);
DisplayScale ScaleOf(const QWidget& widget);
// A touch screen is attached: the pilot's finger, not a mouse, is what the texts speak of.
bool HasTouchScreen();

}  // namespace kestra
