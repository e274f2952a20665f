/*
 * Reads and stores the font choice and turns it into pixel heights for the view's fonts. Apply
 * changes only the settings; when it returns true the caller has to build a new DisplayFonts,
 * since an existing one keeps its heights.
 */
#include "display/common/DisplayFonts.h"

#include "core/Numbers.h"

namespace kestra {

FontSettings FontSettings::Read(SettingsStore& settings) {
  FontSettings f;
  f.face = settings.GetString("Options", "SysFont", kDefaultFace);
  f.sizeClass = settings.GetInt("Options", "FontSize", kNormal);
  return f;
}

int FontSettings::BasePoints() const {
  if (sizeClass == kSmall) return 14;
  if (sizeClass == kLarge) return 22;
  return 18;
}

bool FontSettings::Apply(SettingsStore& settings, const FontSettings& chosen) {
  FontSettings current = Read(settings);
  bool changed = false;
  if (chosen.face != current.face) {
    settings.SetString("Options", "SysFont", chosen.face, true);
    changed = true;
  }
  if (chosen.sizeClass != current.sizeClass) {
    settings.SetInt("Options", "FontSize", chosen.sizeClass, true);
    changed = true;
  }
  if (changed) settings.Save();
  return changed;
}

int DisplayFonts::CellHeight(double dotsPerInch, int points, double factor) {
  // A point is 1/72 inch: 18 points at 96 dpi with factor 0.8 give 19.2, so 19 pixels.
  return RoundHalfAway(dotsPerInch * points * factor / 72.0);
}

DisplayFonts::DisplayFonts(const FontSettings& settings, double dotsPerInch) {
  // One factor for each Role before kFixed, in the order of the enum. A role added there needs a
  // factor here, or the loop reads past the end.
  constexpr double kFactors[] = {0.8, 1.0, 0.8, 1.2, 1.2};
  for (int i = 0; i < kFixed; ++i) {
    fonts_[i] = {settings.face, CellHeight(dotsPerInch, settings.BasePoints(), kFactors[i])};
  }
  // One font keeps its size whatever the size class says.
  fonts_[kFixed] = {settings.face, CellHeight(dotsPerInch, 18, 1.0)};
}

}  // namespace kestra
