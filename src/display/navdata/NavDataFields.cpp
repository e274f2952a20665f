/*
 * Keeps the latest navigation values and turns them into the captioned boxes of one paint. Update
 * merges a tick's inputs into v_; Compose formats v_ through the static text functions and stacks
 * the boxes in two columns. Compose also changes state: it counts paints for the blinking,
 * advances the altitude prompt's wait and stores the altitude box, so call it once per paint and
 * before relying on AltBoxRect.
 */
#include "display/navdata/NavDataFields.h"

#include <cmath>
#include <cstdio>

#include "core/Numbers.h"
#include "core/PositionText.h"
#include "core/StringTable.h"
#include "core/Units.h"

namespace kestra {

namespace {

constexpr const char* kNoValue = "...";
constexpr Tick kMinuteMs = 60000;

std::string Printf(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

std::string Whole(const char* format, int value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// The label is a by-product of a conversion, so a dummy zero is converted and its result dropped.
std::string DistanceUnitLabel(DistanceUnit unit) {
  std::string label;
  ToDisplayUnit(0.0, unit, &label);
  return label;
}


}  // namespace

NavDataFields::NavDataFields(bool altPromptEnabled, int altPromptMinutes)
    : altPromptEnabled_(altPromptEnabled), altPromptMinutes_(altPromptMinutes) {}

// An unknown altitude, speed or track leaves the last known value standing unless `force` is set.
// While a waypoint is active the bearing is copied even when unknown, but the other leg values
// keep their last known state.
void NavDataFields::Update(const NavDataInputs& in, bool force) {
  v_.newFix = in.newFix;
  v_.hasFix = in.hasFix;
  if (in.newFix) v_.position = in.position;
  v_.activeId = in.activeId;
  v_.altitudeCorrected = in.altitudeCorrected;
  v_.altitudeInMetres = in.altitudeInMetres;
  v_.unit = in.unit;
  if (force || in.altitudeFt != kNoAltitude) v_.altitudeFt = in.altitudeFt;
  if (force || in.groundSpeedKt != kNoAngle) v_.groundSpeedKt = in.groundSpeedKt;
  if (force || in.trackDeg != kNoAngle) v_.trackDeg = in.trackDeg;
  if (!in.activeId.empty()) {
    v_.bearingDeg = in.bearingDeg;
    if (in.distanceNm != kNoDistance) v_.distanceNm = in.distanceNm;
    if (in.crossTrackNm != kNoDistance) v_.crossTrackNm = in.crossTrackNm;
    if (in.eteSeconds >= 0) v_.eteSeconds = in.eteSeconds;
    if (!in.etaText.empty()) v_.etaText = in.etaText;
  } else {
    // The unknown bearing makes Compose leave out the right column and Navigating() return false.
    // The other values are cleared too, so that the next leg cannot start with those of the last
    // one.
    v_.bearingDeg = kNoAngle;
    v_.distanceNm = kNoDistance;
    v_.crossTrackNm = kNoDistance;
    v_.eteSeconds = -1;
    v_.etaText.clear();
  }
}

// The sign of `minutes` carries the choice: 10 asks ten minutes from now, while -10 stores 10 as
// the setting but asks at once. The wait restarts from `now` in either case.
void NavDataFields::SetAltPrompt(bool enabled, int minutes, Tick now) {
  altPromptEnabled_ = enabled;
  altPromptMinutes_ = minutes > 0 ? minutes : -minutes;
  altPromptAtOnce_ = minutes <= 0;
  altPromptArmed_ = true;
  altPromptCountedTo_ = now;
  altPromptWaitedMs_ = 0;
}

// Each call adds the time since the previous one to the total, so the wait only advances while
// this is being called. A disabled prompt returns before any counting.
bool NavDataFields::AltPromptShown(Tick now) {
  if (!altPromptEnabled_) return false;
  if (!altPromptArmed_) {
    altPromptArmed_ = true;
    altPromptCountedTo_ = now;
    altPromptWaitedMs_ = 0;
  }
  // A tick from before the last count adds nothing.
  if (const int32_t step = static_cast<int32_t>(now - altPromptCountedTo_); step > 0) {
    altPromptWaitedMs_ += static_cast<uint64_t>(step);
    altPromptCountedTo_ = now;
  }
  // The minutes are widened before the multiplication so that a long wait cannot overflow; 5
  // minutes are 300000 ms.
  const bool due = altPromptAtOnce_ ||
                   altPromptWaitedMs_ >= static_cast<uint64_t>(altPromptMinutes_) * kMinuteMs;
  // An altitude that was never corrected prompts regardless of the wait.
  return due || !v_.altitudeCorrected;
}

std::string NavDataFields::PositionText(const GeoPoint& p) {
  if (!p.IsValid()) return kNoValue;
  return FormatDegMin(p, true) + "\n" + FormatDegMin(p, false);
}

std::string NavDataFields::SpeedUnit(DistanceUnit unit) {
  switch (unit) {
    case DistanceUnit::kStatuteMiles: return "mph";
    case DistanceUnit::kKilometres: return "kph";
    case DistanceUnit::kNauticalMiles: break;
  }
  return "kt";
}

std::string NavDataFields::SpeedText(double kt, DistanceUnit unit) {
  if (kt == kNoAngle) return kNoValue;
  // Conversion comes before rounding: 90 kt in kilometres is 166.68 and reads "167 kph".
  return Whole("%03d", static_cast<int>(RoundHalfAway(ToDisplayUnit(kt, unit)))) + " " + SpeedUnit(unit);
}

std::string NavDataFields::DirectionText(double deg) {
  if (deg == kNoAngle) return kNoValue;
  return Whole("%03d", static_cast<int>(RoundHalfAway(deg)));
}

std::string NavDataFields::DistanceText(double nm, DistanceUnit unit) {
  if (nm == kNoDistance) return kNoValue;
  const double shown = ToDisplayUnit(nm, unit);
  // The limit applies to the converted value: 12.34 reads "12.3" and 123.4 reads "123".
  return Printf(shown < 100.0 ? "%.1f" : "%.0f", shown);
}

std::string NavDataFields::EteText(int seconds) {
  if (seconds < 0) return kNoValue;
  if (seconds >= 24 * 3600) return "> 24 h";
  // Hours, minutes and seconds, always all three: "0:04:31" cannot be read as hours.
  char text[32];
  // Minutes wrap at the hour: 3671 seconds give 1, 61 % 60 = 1 and 11, so "1:01:11".
  std::snprintf(text, sizeof text, "%d:%02d:%02d", seconds / 3600, seconds / 60 % 60, seconds % 60);
  return text;
}

std::string NavDataFields::CrossTrackText(double nm, int& arrow, DistanceUnit unit) {
  arrow = -1;
  if (nm == kNoDistance) return kNoValue;
  // Exactly on the course there is neither text nor arrow, unlike the dots of an unknown value.
  if (nm == 0.0) return {};
  arrow = nm > 0 ? 1 : 0;  // steer right toward a course on the right, left otherwise
  // The side is told by `arrow` alone, hence the absolute value. The trailing blanks push the
  // centred digits left, away from the arrow.
  return Printf("%.1f  ", ToDisplayUnit(std::fabs(nm), unit));
}

std::string NavDataFields::AltitudeText(int feet, bool metres) {
  if (feet == kNoAltitude) return kNoValue;
  return Whole("%d", metres ? static_cast<int>(RoundHalfAway(feet * 0.3048)) : feet);
}

std::vector<NavBox> NavDataFields::Compose(const NavBoxMetrics& m, int pageWidth, int anchorY, Tick now) {
  // Counting before the test makes the first paint odd, so values show at once even without a new
  // fix.
  ++paintCount_;
  // Without a new fix the values blink: drawn on odd paints only.
  const bool valuesShown = v_.newFix || (paintCount_ & 1) != 0;
  auto value = [valuesShown](std::string text) { return valuesShown ? text : std::string(); };
  const int h = m.boxHeight;
  std::vector<NavBox> boxes;

  // Left column: the position box, then altitude, speed and track sharing their borders.
  const int left = kMargin;
  const int right = kMargin + m.boxWidth;
  // With h = 40, a position box 60 high and the anchor at 500, the tops are 360, 419, 458 and 497.
  int top = anchorY - 2 * h - m.positionHeight;
  auto add = [&](NavBox::Kind kind, std::string caption, std::string text, int x0, int x1, int height) {
    NavBox box;
    box.kind = kind;
    box.caption = std::move(caption);
    box.value = std::move(text);
    box.rect = {x0, top, x1, top + height};
    boxes.push_back(std::move(box));
    // One pixel less than the height lays the next box's top border over this one's bottom border.
    top += height - 1;
    return &boxes.back();
  };
  // Four boxes on the left and five on the right. `add` returns a pointer into the vector, which a
  // reallocation would leave dangling, so raise this number when adding a box.
  boxes.reserve(9);
  add(NavBox::kPosition, LoadString(strings::kPositionHeader), value(PositionText(v_.position)), left, right,
      m.positionHeight);
  const std::string altUnit = v_.altitudeInMetres ? "mt" : "ft";
  NavBox* alt = add(NavBox::kAltitude, LoadString(strings::kAltHeader) + " - " + altUnit,
                    value(AltitudeText(v_.altitudeFt, v_.altitudeInMetres)), left, right, h);
  // "SYNC" replaces the value after the blinking was applied, so it stays visible on every paint
  // while the caption alternates.
  if (AltPromptShown(now)) {
    alt->value = "SYNC";
    alt->swapCaption = (paintCount_ & 1) != 0;
  }
  altBoxRect_ = alt->rect;
  add(NavBox::kSpeed, LoadString(strings::kGsHeader), value(SpeedText(v_.groundSpeedKt, v_.unit)), left, right, h);
  add(NavBox::kTrack, LoadString(strings::kTrackHeader), value(DirectionText(v_.trackDeg)), left, right, h);

  if (v_.bearingDeg == kNoAngle) return boxes;
  // Right column: arrival, time, cross-track, distance and bearing to the active waypoint.
  const int x1 = pageWidth - kMargin;
  const int x0 = x1 - m.boxWidth;
  const std::string unit = DistanceUnitLabel(v_.unit);
  // With h = 40 and the anchor at 500, the five tops are 340, 379, 418, 457 and 496.
  top = anchorY - 4 * h;
  add(NavBox::kEta, LoadString(strings::kEtaHeader), value(v_.etaText.empty() ? kNoValue : v_.etaText), x0, x1, h);
  add(NavBox::kEte, LoadString(strings::kEteHeader), value(EteText(v_.eteSeconds)), x0, x1, h);
  int arrow = -1;
  std::string xtk = CrossTrackText(v_.crossTrackNm, arrow, v_.unit);
  NavBox* cross = add(NavBox::kCrossTrack, LoadString(strings::kCrossTrackHeader) + " - " + unit, value(xtk), x0, x1, h);
  // The arrow has to blink together with its number.
  cross->arrow = valuesShown ? arrow : -1;
  // The captions are the same at every size.
  add(NavBox::kDistance, LoadString(strings::kDistHeader) + " - " + unit, value(DistanceText(v_.distanceNm, v_.unit)),
      x0, x1, h);
  add(NavBox::kBearing, LoadString(strings::kBearingHeader), value(DirectionText(v_.bearingDeg)), x0, x1, h);
  return boxes;
}

}  // namespace kestra
