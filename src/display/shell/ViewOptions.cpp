/*
 * Reads the view's options from the settings store; the defaults repeat the member initialisers in
 * the header, so change both together.
 */
#include "display/shell/ViewOptions.h"

namespace kestra {

ViewOptions ViewOptions::Read(SettingsStore& settings) {
  ViewOptions o;
  // Any nonzero number counts as on.
  o.showHints = settings.GetInt("Options", "ShowHints2", 1) != 0;
  o.autoZoom = settings.GetInt("Options", "Autozoom", 1) != 0;
  o.autoView = settings.GetInt("Options", "Autoview", 1) != 0;
  o.gearWarning = settings.GetInt("Options", "GearWarning", 0) != 0;
  o.approachKt = settings.GetInt("Options", "Approach", 75);
  o.displayPages = settings.GetInt("Options", "DisplayPages", 128);
  return o;
}

}  // namespace kestra
