/*
 * Reads the window's size and its screen's densities, from which ScaleOf builds the display scale,
 * and searches the input devices for a touch screen.
 */
#include "display/common/qt/ScreenMetrics.h"

#include <QGuiApplication>
#include <QInputDevice>
#include <QScreen>
#include <QWidget>

namespace kestra {

ScreenFacts ScreenFactsOf(const QWidget& widget) {
  ScreenFacts facts;
  // The top-level window, so a child widget gives the same facts as its window.
  const QWidget* window = widget.window();
  facts.windowWidth = window->width();
  facts.windowHeight = window->height();
  QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
  // With no screen at all, the density fields keep their defaults.
  if (screen) {
    facts.logicalDpi = screen->logicalDotsPerInchY();
    facts.physicalDpi = screen->physicalDotsPerInchY();
    facts.devicePixelRatio = screen->devicePixelRatio();
  }
  return facts;
}

DisplayScale ScaleOf(const QWidget& widget) { return DisplayScale(ScreenFactsOf(widget)); }

bool HasTouchScreen() {
  for (const QInputDevice* device : QInputDevice::devices())
    if (device->type() == QInputDevice::DeviceType::TouchScreen) return true;
  return false;
}

}  // namespace kestra
