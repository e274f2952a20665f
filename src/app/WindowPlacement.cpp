#include "app/WindowPlacement.h"

#include <QWidget>
#include <algorithm>

namespace kestra {
namespace {
constexpr const char* kSection = "Window";
constexpr int kMinimumSide = 200;  // a stored window smaller than this is not worth restoring
}  // namespace

WindowPlacement WindowPlacement::ForScreen(const QRect& available, bool touchScreen) {
  WindowPlacement placement;
  if (touchScreen || (available.width() <= kSmallScreenWidth && available.height() <= kSmallScreenHeight)) {
    placement.normal = available;
    placement.maximized = true;
    // A tablet has no desktop worth keeping in view: the map takes the panel.
    placement.fullScreen = touchScreen;
    return placement;
  }
  // A large desktop screen: most of it, centred, so that the desktop stays reachable.
  QSize size(std::max(kSmallScreenWidth, available.width() * 4 / 5), std::max(kSmallScreenHeight, available.height() * 4 / 5));
  size = size.boundedTo(available.size());
  placement.normal = QRect(QPoint(0, 0), size);
  placement.normal.moveCenter(available.center());
  return placement;
}

std::optional<WindowPlacement> WindowPlacement::Load(ProfileStore& profile) {
  const int width = profile.GetInt(kSection, "Width", 0);
  const int height = profile.GetInt(kSection, "Height", 0);
  if (width < kMinimumSide || height < kMinimumSide) return std::nullopt;
  WindowPlacement placement;
  placement.normal = QRect(profile.GetInt(kSection, "X", 0), profile.GetInt(kSection, "Y", 0), width, height);
  placement.maximized = profile.GetInt(kSection, "Maximized", 0) != 0;
  placement.fullScreen = profile.GetInt(kSection, "FullScreen", 0) != 0;
  return placement;
}

void WindowPlacement::Store(ProfileStore& profile) const {
  profile.WriteInt(kSection, "X", normal.x());
  profile.WriteInt(kSection, "Y", normal.y());
  profile.WriteInt(kSection, "Width", normal.width());
  profile.WriteInt(kSection, "Height", normal.height());
  profile.WriteInt(kSection, "Maximized", maximized ? 1 : 0);
  profile.WriteInt(kSection, "FullScreen", fullScreen ? 1 : 0);
}

WindowPlacement WindowPlacement::FittedTo(const QRect& available) const {
  WindowPlacement fitted = *this;
  QSize size = normal.size().boundedTo(available.size());
  int x = std::clamp(normal.x(), available.left(), available.right() + 1 - size.width());
  int y = std::clamp(normal.y(), available.top(), available.bottom() + 1 - size.height());
  fitted.normal = QRect(QPoint(x, y), size);
  return fitted;
}

WindowPlacement WindowPlacement::Of(const QWidget& window) {
  WindowPlacement placement;
  const Qt::WindowStates state = window.windowState();
  placement.maximized = state.testFlag(Qt::WindowMaximized);
  placement.fullScreen = state.testFlag(Qt::WindowFullScreen);
  // normalGeometry() is the place the window returns to from maximized or full screen; it is
  // empty on platforms that never moved the window, where the frame is where it is.
  const bool away = placement.maximized || placement.fullScreen;
  placement.normal = away && window.normalGeometry().isValid() ? window.normalGeometry() : window.geometry();
  return placement;
}

void WindowPlacement::ApplyTo(QWidget& window) const {
  window.setGeometry(normal);
  Qt::WindowStates state = window.windowState() & ~(Qt::WindowMaximized | Qt::WindowFullScreen);
  if (maximized) state |= Qt::WindowMaximized;
  if (fullScreen) state |= Qt::WindowFullScreen;
  window.setWindowState(state);
}

WindowPlacement StartPlacement(ProfileStore& profile, const QRect& available, bool touchScreen) {
  if (std::optional<WindowPlacement> stored = WindowPlacement::Load(profile)) return stored->FittedTo(available);
  return WindowPlacement::ForScreen(available, touchScreen);
}

void ToggleFullScreen(QWidget& window) {
  // The maximized flag stays beside full screen, so that leaving it returns there.
  window.setWindowState(window.windowState() ^ Qt::WindowFullScreen);
}

}  // namespace kestra
