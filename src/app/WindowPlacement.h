#pragma once
#include <QRect>
#include <optional>

#include "platform/ProfileStore.h"

class QWidget;

namespace kestra {

// Where the main window opens: the size, place, maximized and full-screen state of the last run,
// kept in the per-user profile (section "Window"), or on a first start a window sized to the
// screen: the whole screen on a tablet (a touch screen), maximized on laptop and cockpit
// screens (up to 1920x1200), most of a larger desktop screen.
struct WindowPlacement {
  QRect normal;  // the window's frame when neither maximized nor full screen
  bool maximized = false;
  bool fullScreen = false;  // over maximized: leaving full screen returns to maximized

  static constexpr int kSmallScreenWidth = 1920;
  static constexpr int kSmallScreenHeight = 1200;

  // The first start on a screen whose usable area is `available`.
  static WindowPlacement ForScreen(const QRect& available, bool touchScreen = false);
  // The stored placement, if the profile has a complete one.
  static std::optional<WindowPlacement> Load(ProfileStore& profile);
  void Store(ProfileStore& profile) const;

  // The same placement moved and shrunk so that the whole window lies on `available`: a screen
  // may have become smaller, or been unplugged, since the last run.
  WindowPlacement FittedTo(const QRect& available) const;

  // Where a shown window is now, and how to put a window there.
  static WindowPlacement Of(const QWidget& window);
  void ApplyTo(QWidget& window) const;
};

// The placement for a start: the stored one fitted to the screen, else one sized to it.
WindowPlacement StartPlacement(ProfileStore& profile, const QRect& available, bool touchScreen = false);

// F11: into full screen, or back to the maximized or normal window it was.
void ToggleFullScreen(QWidget& window);

}  // namespace kestra
