#include "app/WindowPlacement.h"

#include <QWidget>
#include <algorithm>

namespace kestra {
namespace {
constexpr const char* kSection = "Window";
constexpr int kMinimumSide = 200;  // a stored window smaller than this is not worth restoring
}  // namespace

WindowPlacement WindowPlacement::ForScreen(const QRect& available) {
  WindowPlacement placement;
  if (available.width() <= kSmallScreenWidth && available.height() <= kSmallScreenHeight) {
    placement.normal = available;
    placement.maximized = true;
    return placement;
  }
  // A large screen: most of it, centred, so that the desktop stays reachable.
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
  return placement;
}

void WindowPlacement::Store(ProfileStore& profile) const {
  profile.WriteInt(kSection, "X", normal.x());
  profile.WriteInt(kSection, "Y", normal.y());
  profile.WriteInt(kSection, "Width", normal.width());
  profile.WriteInt(kSection, "Height", normal.height());
  profile.WriteInt(kSection, "Maximized", maximized ? 1 : 0);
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
  placement.maximized = window.isMaximized() || window.isFullScreen();
  // normalGeometry() is the place the window returns to from maximized; it is empty on
  // platforms that never moved the window, where the frame is where it is.
  placement.normal = window.isMaximized() && window.normalGeometry().isValid() ? window.normalGeometry()
                                                                                : window.geometry();
  return placement;
}

void WindowPlacement::ApplyTo(QWidget& window) const {
  window.setGeometry(normal);
  if (maximized) window.setWindowState(window.windowState() | Qt::WindowMaximized);
}

WindowPlacement StartPlacement(ProfileStore& profile, const QRect& available) {
  if (std::optional<WindowPlacement> stored = WindowPlacement::Load(profile)) return stored->FittedTo(available);
  return WindowPlacement::ForScreen(available);
}

}  // namespace kestra
