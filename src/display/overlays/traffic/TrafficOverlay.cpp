/*
 * Turns a traffic picture into page coordinates: rings, symbols and the tags beside them, with no
 * drawing. A first pass over the targets builds the rings and symbols and queues a tag job for
 * each one kept. The room of the aircraft and of all symbols is then reserved, and only after that
 * are tags placed, in order of threat, each claiming its box from the shared tag space. That order
 * matters: a tag placed before the reservations could lie under a symbol, and an early tag takes
 * room from later ones.
 */
#include "display/overlays/traffic/TrafficOverlay.h"

#include <algorithm>
#include <cmath>

#include "core/Geodesy.h"

namespace kestra {

namespace {

// Scales a size given for 96 dpi, rounded to the nearest pixel: 3 at 120 dpi is 408 / 96, so 4.
int Scaled(int n, int dotsPerInch) { return (n * dotsPerInch + 48) / 96; }

// Right and bottom are exclusive, so boxes that merely share an edge do not overlap and tags may
// touch.
bool Overlap(const PixelRect& a, const PixelRect& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

bool Inside(const PixelRect& box, const PixelRect& page) {
  return box.left >= page.left && box.top >= page.top && box.right <= page.right && box.bottom <= page.bottom;
}

// The extra pixel makes up for the exclusive right and bottom: radius 9 gives a box of 19 by 19
// with `c` in its middle.
PixelRect Around(IntPoint c, int r) { return {c.x - r, c.y - r, c.x + r + 1, c.y + r + 1}; }

// (x, y) of a symbol pointing up, turned clockwise on the page by `deg`, about `c`.
IntPoint Turned(IntPoint c, double x, double y, double deg) {
  // With y growing down the page this turns clockwise: the tip (0, -10) turned by 90 degrees lands
  // at (10, 0), to the right.
  const double a = deg * kRadPerDeg, s = std::sin(a), k = std::cos(a);
  return {c.x + static_cast<int>(std::lround(x * k - y * s)), c.y + static_cast<int>(std::lround(x * s + y * k))};
}

int Rank(TrafficThreat t) { return t == TrafficThreat::kAlert ? 0 : t == TrafficThreat::kProximate ? 1 : 2; }

// One tag still to be placed. `target` points into the picture's own list, so the picture must not
// change until the layout is done.
struct TagWork {
  const TrafficTarget* target;
  IntPoint anchor;  // the symbol's centre, or the ring's point the tag hangs from
  int clearance;    // the symbol's half size (0 on a ring)
  bool ring;
};

PixelRect Box(int left, int top, int width, int height) { return {left, top, left + width, top + height}; }

// The tag's candidate boxes, the preferred first: above a target that is above, below one
// below, beside it otherwise.
std::vector<PixelRect> Candidates(const TagWork& w, int width, int height, int gap) {
  const IntPoint c = w.anchor;
  const int r = w.clearance + gap;
  // A ring's tag hangs diagonally off its anchor. The anchor is at the ring's upper right, so the
  // first choice, up and to the right, lies outside the circle.
  if (w.ring) {
    return {Box(c.x + gap, c.y - gap - height, width, height), Box(c.x + gap, c.y + gap, width, height),
            Box(c.x - gap - width, c.y - gap - height, width, height), Box(c.x - gap - width, c.y + gap, width, height)};
  }
  const PixelRect above = Box(c.x - width / 2, c.y - r - height, width, height);
  const PixelRect below = Box(c.x - width / 2, c.y + r, width, height);
  const PixelRect right = Box(c.x + r, c.y - height / 2, width, height);
  const PixelRect left = Box(c.x - r - width, c.y - height / 2, width, height);
  const int rel = w.target->relativeAltitudeFt;
  // The unknown altitude is a marker value and must be caught before the sign is tested. A target
  // at the same height, 0, counts as above.
  if (rel == kNoAltitude) return {right, left, above, below};
  if (rel >= 0) return {above, right, left, below};
  return {below, right, left, above};
}

}  // namespace

// Reserved and claimed boxes share one list. A refused box leaves it unchanged, so the caller can
// go on to its next candidate.
bool OwnTagSpace::Claim(const PixelRect& box) {
  for (const PixelRect& taken : claimed_)
    if (Overlap(taken, box)) return false;
  claimed_.push_back(box);
  return true;
}

IntPoint TrafficPagePoint(const TrafficMapView& view, const GeoPoint& p) {
  // Plane offsets from the aircraft, as the map frame lays out the ground.
  const GeoPoint& own = view.ownPosition;
  double dLon = p.lon - own.lon;
  // Takes the short way round across the 180 degree meridian: from 179.9 to -179.9 the raw
  // difference of -359.8 degrees becomes 0.2. Longitudes are in radians here.
  if (dLon > kPi) dLon -= 2 * kPi;
  if (dLon < -kPi) dLon += 2 * kPi;
  const double east = dLon * std::cos(own.lat) * kNmPerRad, north = (p.lat - own.lat) * kNmPerRad;
  const double up = view.upTrueDeg * kRadPerDeg, s = std::sin(up), c = std::cos(up);
  // Turns the offset so that the up direction points to the top; y is negated because pixels count
  // downwards. With 90 degrees up, a target 1 NM east has x = 0 and y = -pixelsPerNm, straight
  // ahead.
  const double x = (east * c - north * s) * view.pixelsPerNm;
  const double y = -(east * s + north * c) * view.pixelsPerNm;
  // Far targets are clamped well off the page, so no coordinate overflows.
  const double limit = 1.0e6;
  return {view.aircraft.x + static_cast<int>(std::lround(std::clamp(x, -limit, limit))),
          view.aircraft.y + static_cast<int>(std::lround(std::clamp(y, -limit, limit)))};
}

TrafficLayout LayOutTraffic(const TrafficPicture& picture, const TrafficMapView& view, const TagMeasure& measure,
                            TagSpace& space) {
  TrafficLayout layout;
  const int dpi = view.dotsPerInch;
  const int gap = Scaled(3, dpi);
  std::vector<TagWork> work;
  // The aircraft symbol's own room (its largest size, at the closest range).
  space.Reserve(Around(view.aircraft, Scaled(24, dpi)));
  for (const TrafficTarget& t : picture.targets) {
    if (t.ring) {
      if (t.distanceNm == kNoDistance) continue;
      TrafficRing ring{t.id, view.aircraft, 0, t.threat, t.fading};
      // Never inside the aircraft symbol, and not far beyond the page.
      ring.radius = std::max(Scaled(28, dpi), static_cast<int>(std::lround(t.distanceNm * view.pixelsPerNm)));
      // On a page of 480 by 800 this drops rings beyond 2560 pixels, together with their tags.
      if (ring.radius > 2 * (view.page.Width() + view.page.Height())) continue;
      layout.rings.push_back(ring);
      // The tag's anchor is the ring's point at 45 degrees, up and to the right: for radius 100 it
      // is 71 pixels right of and 71 above the aircraft.
      const double a = 45 * kRadPerDeg;
      work.push_back({&t, {view.aircraft.x + static_cast<int>(std::lround(ring.radius * std::cos(a))),
                           view.aircraft.y - static_cast<int>(std::lround(ring.radius * std::sin(a)))},
                      0, true});
      continue;
    }
    // A symbol needs both positions; a ring above needs only the distance, so it is shown even
    // without a valid own position.
    if (!t.placed || !view.ownPosition.IsValid()) continue;
    TrafficSymbol symbol;
    symbol.id = t.id;
    symbol.centre = TrafficPagePoint(view, t.position);
    symbol.threat = t.threat;
    symbol.fading = t.fading;
    symbol.radius = Scaled(t.threat == TrafficThreat::kAlert ? 11 : 9, dpi);
    // A symbol partly over the page's edge is kept; one wholly outside gets neither symbol nor
    // tag.
    if (!Overlap(Around(symbol.centre, symbol.radius), view.page)) continue;
    const double r = symbol.radius;
    if (t.trackTrueDeg != kNoAngle) {
      // The track relative to the page: a target tracking 180 on a page with 090 up is turned by
      // 90 degrees and points right. The outline runs tip, right corner, notch, left corner.
      const double turn = t.trackTrueDeg - view.upTrueDeg;
      symbol.arrow = true;
      symbol.outline = {Turned(symbol.centre, 0, -r, turn), Turned(symbol.centre, 0.75 * r, r, turn),
                        Turned(symbol.centre, 0, 0.45 * r, turn), Turned(symbol.centre, -0.75 * r, r, turn)};
    } else {
      const int d = static_cast<int>(std::lround(0.8 * r));
      const IntPoint c = symbol.centre;
      symbol.outline = {IntPoint{c.x, c.y - d}, IntPoint{c.x + d, c.y}, IntPoint{c.x, c.y + d}, IntPoint{c.x - d, c.y}};
    }
    layout.symbols.push_back(symbol);
    work.push_back({&t, symbol.centre, symbol.radius, false});
  }
  // Symbols first: no tag may cover one.
  for (const TrafficSymbol& s : layout.symbols) space.Reserve(Around(s.centre, s.radius));

  // The sort must be stable: within one threat rank the tags keep the picture's order, which
  // decides who gets the room first.
  std::stable_sort(work.begin(), work.end(),
                   [](const TagWork& a, const TagWork& b) { return Rank(a.target->threat) < Rank(b.target->threat); });
  // Must match the painter, which draws the trend arrow 2 pixels after the figures and 2 pixels
  // narrower than this: a line height of 15 gives 10 here, and 2 + 8 there.
  const int arrowWidth = std::max(1, measure.lineHeight * 2 / 3);
  for (const TagWork& w : work) {
    TrafficTag tag;
    tag.id = w.target->id;
    tag.altitude = RelativeAltitudeTag(w.target->relativeAltitudeFt);
    tag.trend = TrendOf(w.target->verticalSpeedFpm);
    tag.threat = w.target->threat;
    tag.fading = w.target->fading;
    const std::string name = view.rangeNm <= kNamedTrafficRangeNm ? w.target->callsign : std::string();
    const int altitudeWidth =
        tag.altitude.empty() ? 0 : measure.textWidth(tag.altitude) + (tag.trend != VerticalTrend::kLevel ? arrowWidth : 0);
    bool placed = false;
    // All four positions are tried with the name before it is given up. A tag that has no name
    // gets a single round.
    for (const std::string& tryName : {name, std::string()}) {
      const int width = std::max(altitudeWidth, tryName.empty() ? 0 : measure.textWidth(tryName));
      const int lines = (tag.altitude.empty() ? 0 : 1) + (tryName.empty() ? 0 : 1);
      // Nothing to show, as when the altitude is unknown and the name is absent or already
      // dropped.
      if (lines == 0 || width == 0) break;
      for (const PixelRect& box : Candidates(w, width, lines * measure.lineHeight, gap)) {
        // The page test comes first because a successful claim takes the room at once; a box
        // claimed and then rejected would block later tags.
        if (!Inside(box, view.page) || !space.Claim(box)) continue;
        tag.name = tryName;
        tag.box = box;
        placed = true;
        break;
      }
      if (placed || tryName.empty()) break;
    }
    if (placed) layout.tags.push_back(tag);
  }
  return layout;
}

}  // namespace kestra
