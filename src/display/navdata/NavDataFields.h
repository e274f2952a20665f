#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/Geodesy.h"
#include "core/Units.h"
#include "display/common/PixelShapes.h"
#include "platform/Clock.h"

namespace kestra {

// What the nav-data boxes copy from the document on a tick. Unknown values are the usual
// sentinels (kNoAngle, kNoDistance, kNoAltitude, -1 seconds, empty texts).
struct NavDataInputs {
  bool newFix = false;
  bool hasFix = false;
  GeoPoint position;
  std::string activeId;  // empty: not navigating
  double groundSpeedKt = kNoAngle;
  double trackDeg = kNoAngle;
  int altitudeFt = kNoAltitude;
  double bearingDeg = kNoAngle;  // magnetic, to the active waypoint
  double distanceNm = kNoDistance;
  double crossTrackNm = kNoDistance;  // positive: the aircraft is left of the course
  int eteSeconds = -1;
  std::string etaText;
  bool altitudeCorrected = false;  // the pilot has synchronised the altitude once
  bool altitudeInMetres = false;
  DistanceUnit unit = DistanceUnit::kNauticalMiles;  // of distances and speeds
};

// Sizes of the boxes, measured by the painter from its fonts.
struct NavBoxMetrics {
  int boxWidth = 0;
  int boxHeight = 0;      // caption band and one value line
  int captionHeight = 0;  // 0: no caption band
  int positionHeight = 0;  // caption band and the position's two lines
};

// One box as it is drawn: its caption, its value (empty while a blinking value is off), its
// rectangle (right and bottom exclusive) and how the value is drawn.
struct NavBox {
  enum Kind { kPosition, kAltitude, kSpeed, kTrack, kEta, kEte, kCrossTrack, kDistance, kBearing };
  Kind kind = kPosition;
  std::string caption;
  std::string value;
  PixelRect rect;
  int arrow = -1;            // direction glyph after the cross-track (0 left, 1 right), -1 none
  bool swapCaption = false;  // the altitude prompt blinks its caption band
};

// The nav-data boxes beside the map and instrument pages: position, altitude, ground speed
// and track on the left, and (while navigating) ETA, ETE, cross-track, distance and bearing on
// the right. The values are taken on each tick; the altitude box is also the prompt to
// synchronise the altitude, due again some minutes after the last synchronisation.
class NavDataFields {
 public:
  static constexpr int kMargin = 10;  // from the page's left and right edges

  NavDataFields(bool altPromptEnabled, int altPromptMinutes);

  // Copies this tick's values; `force` also takes unknown altitude, speed and track (after the
  // simulator was switched).
  void Update(const NavDataInputs& in, bool force);
  // The prompt settings from the altitude dialog: minutes > 0 asks again after that many
  // minutes, minutes <= 0 at once.
  void SetAltPrompt(bool enabled, int minutes, Tick now);
  bool AltPromptEnabled() const { return altPromptEnabled_; }
  int AltPromptMinutes() const { return altPromptMinutes_; }
  // True while the altitude box asks to be synchronised; arms the prompt the first time.
  bool AltPromptShown(Tick now);

  // The boxes of one paint (each call is one paint: blinking values alternate). `anchorY` is
  // the vertical reference of both columns.
  std::vector<NavBox> Compose(const NavBoxMetrics& m, int pageWidth, int anchorY, Tick now);
  // The altitude box of the last Compose, for clicks.
  const PixelRect& AltBoxRect() const { return altBoxRect_; }
  bool Navigating() const { return v_.bearingDeg != kNoAngle; }
  int PaintCount() const { return paintCount_; }

  // The value texts, distances and speeds in `unit`.
  static std::string PositionText(const GeoPoint& p);
  static std::string SpeedText(double kt, DistanceUnit unit);
  static std::string DirectionText(double deg);
  // One form at every window size, so that a pilot reads them the same way everywhere.
  static std::string DistanceText(double nm, DistanceUnit unit);
  static std::string EteText(int seconds);
  static std::string CrossTrackText(double nm, int& arrow, DistanceUnit unit);
  static std::string AltitudeText(int feet, bool metres);
  // The unit after a speed: "kt", "mph" or "kph".
  static std::string SpeedUnit(DistanceUnit unit);

 private:
  NavDataInputs v_;
  bool altPromptEnabled_;
  int altPromptMinutes_;
  // The prompt's wait is counted tick by tick in 64 bits, so that a wait longer than the
  // 32-bit tick counter's half range (about 24 days) does not wrap.
  bool altPromptArmed_ = false;
  bool altPromptAtOnce_ = false;
  Tick altPromptCountedTo_ = 0;
  uint64_t altPromptWaitedMs_ = 0;
  int paintCount_ = 0;
  PixelRect altBoxRect_;
};

}  // namespace kestra
