#pragma once

namespace kestra {

// What the shell knows of the window and its screen, in the toolkit's logical pixels.
struct ScreenFacts {
  int windowWidth = 0;        // the main window's size
  int windowHeight = 0;
  double logicalDpi = 96.0;   // what the fonts' points are converted with
  double physicalDpi = 96.0;  // logical pixels per inch of the real panel; 0 when unknown
  double devicePixelRatio = 1.0;
};

// How large the display is drawn. The pages' geometry is a design for a window of 1024x600
// at 96 dots per inch; a window of another size draws the same design larger or smaller, so
// that a page looks alike on every screen (2560x1600 at a device pixel ratio of 2 is a
// 1280x800 window in logical pixels and looks like one, only sharper). Touch targets have a
// size in millimetres on the panel instead, whatever the window.
class DisplayScale {
 public:
  static constexpr int kDesignWidth = 1024;
  static constexpr int kDesignHeight = 600;
  // A finger in turbulence needs this much: every control touched in flight is at least as
  // high.
  static constexpr double kTouchTargetMm = 9.0;
  // Outside this range a page is either unreadable or of no use: the design is not drawn
  // smaller or larger.
  static constexpr double kSmallestFactor = 0.6;
  static constexpr double kLargestFactor = 4.0;

  DisplayScale() = default;  // the design size
  explicit DisplayScale(const ScreenFacts& facts);

  // Design pixels to logical pixels: the smaller of the window's width and height ratios to
  // the design's, in steps of 1/20 (a resize by a few pixels does not rebuild the fonts).
  double Factor() const { return factor_; }
  // A design length in logical pixels, rounded half away from zero; a positive length stays
  // at least one pixel.
  int Px(double designPx) const;
  // A length on the panel in logical pixels (with the logical dots per inch where the panel's
  // size is not known or not believable).
  int Mm(double millimetres) const;
  // The least height of a control a pilot touches in flight.
  int TouchTarget() const { return Mm(kTouchTargetMm); }
  // `px`, raised to a touch target where it is smaller.
  int AtLeastTouch(int px) const;
  // The dots per inch the display fonts are made for: the logical ones times the factor.
  double FontDpi() const { return logicalDpi_ * factor_; }
  double DevicePixelRatio() const { return devicePixelRatio_; }
  double PanelDpi() const { return panelDpi_; }

  friend bool operator==(const DisplayScale&, const DisplayScale&) = default;

 private:
  double factor_ = 1.0;
  double logicalDpi_ = 96.0;
  double panelDpi_ = 96.0;
  double devicePixelRatio_ = 1.0;
};

}  // namespace kestra
