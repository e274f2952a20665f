#pragma once
#include <array>
#include <string>

#include "core/SettingsStore.h"
#include "display/common/DisplayScale.h"

namespace kestra {

// What the display's fonts are made of: face "SysFont" and size class "FontSize" of section
// "Options".
struct FontSettings {
  static constexpr const char* kDefaultFace = "Arial Narrow";
  static constexpr int kSmall = -1;
  static constexpr int kNormal = 0;
  static constexpr int kLarge = 1;

  std::string face = kDefaultFace;
  int sizeClass = kNormal;

  static FontSettings Read(SettingsStore& settings);
  // Base size in points: 14, 18 or 22. A stored class other than -1 or 1 counts as Normal.
  int BasePoints() const;
  // Stores what changed (face compared with letter case). True when the fonts must be rebuilt.
  static bool Apply(SettingsStore& settings, const FontSettings& chosen);
};

// One display font as the toolkit must build it: bold, ANSI, Swiss family, the given face and
// cell height in pixels.
struct FontDescription {
  std::string face;
  int cellHeightPx = 0;
  int weight = 700;
  friend bool operator==(const FontDescription&, const FontDescription&) = default;
};

// The six fonts of the view, built from the settings and the screen's vertical dots per inch,
// at the display's scale. Which page uses which font is up to the page.
class DisplayFonts {
 public:
  enum Role { kSmall, kNormal, kStatus, kLarge, kTrackBox, kFixed, kCount };

  DisplayFonts(const FontSettings& settings, double dotsPerInch);
  DisplayFonts(const FontSettings& settings, const DisplayScale& scale) : DisplayFonts(settings, scale.FontDpi()) {}

  const FontDescription& Font(Role role) const { return fonts_[role]; }
  // Cell height of a bold display font of `points` scaled by `factor`, rounded half away.
  static int CellHeight(double dotsPerInch, int points, double factor);

 private:
  std::array<FontDescription, kCount> fonts_;
};

}  // namespace kestra
