#pragma once
#include "core/SettingsStore.h"

namespace kestra {

// The options of section "Options" that the view's page and alarm logic follow. Read again
// whenever the preferences change.
struct ViewOptions {
  bool showHints = true;     // "ShowHints2"
  bool autoZoom = true;      // "Autozoom"
  bool autoView = true;      // "Autoview"; no effect without auto-zoom
  bool gearWarning = false;  // "GearWarning"
  int approachKt = 75;       // "Approach": gear-warning speed
  int displayPages = 128;    // "DisplayPages": bit n hides page n from Next Page

  static ViewOptions Read(SettingsStore& settings);
};

}  // namespace kestra
