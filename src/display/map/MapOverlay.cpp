/*
 * Collects the navaids and obstacles of one map frame and draws them over the base map together
 * with the flight plan, the flown track, runways and the scale. Collection runs on the render
 * thread and stores frame pixels; each drawing on the user-interface thread turns these into page
 * pixels, so the frame can be shown at another position or rotation without collecting again.
 * Symbols and lines are painted at once, while texts go to MapPageLabels as requests whose
 * callbacks draw them and report their boxes. labelLock_ guards the navaid list, which both
 * threads use, and obstaclesReady_ publishes the obstacles once they are sorted. HitTest works on
 * the boxes left by the last drawing.
 */
#include "display/map/MapOverlay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

#include "core/Numbers.h"
#include "core/Units.h"
#include "display/common/qt/HaloText.h"
#include "display/map/LineClipper.h"
#include "display/map/MapText.h"
#include "display/map/NavaidRules.h"
#include "display/map/ObstacleRules.h"
#include "display/map/ScaleBar.h"
#include "display/map/labels/LabelCandidates.h"
#include "navdb/AirportRecord.h"
#include "navdb/FixRecord.h"
#include "navdb/NdbRecord.h"
#include "navdb/VorRecord.h"

namespace kestra {

namespace {
// One nautical mile in radians.
constexpr double kRadPerNm = 0.0002908882086657216;
constexpr int kSymbolSize = 6;

// DrawPolyline draws each segment as a line of its own, so the square caps, which reach half the
// pen's width past both ends, cover the gaps that would otherwise show at the bends.
QPen GeometricPen(const QColor& colour, int width) {
  QPen pen(colour);
  pen.setWidth(width);
  pen.setCapStyle(Qt::SquareCap);
  pen.setJoinStyle(Qt::BevelJoin);
  return pen;
}

// Record types other than these three give 0. Airports are among them, and Visit stores their
// private mark in the label's value instead.
uint8_t UsageOf(const NavRecord& r) {
  if (auto* v = dynamic_cast<const VorRecord*>(&r)) return v->usage;
  if (auto* n = dynamic_cast<const NdbRecord*>(&r)) return n->usage;
  if (auto* f = dynamic_cast<const FixRecord*>(&r)) return f->usage;
  return 0;
}

QString Text(const std::string& s) { return MapText(s); }

int ApproachSpeedOf(const DocumentOptions& o) { return static_cast<int>(o.ApproachSpeed()); }
}  // namespace

MapOverlay::MapOverlay(const FrameProjection& projection, MapDocument& document, const MapStyle& style)
    : projection_(projection),
      document_(document),
      style_(style),
      rangeNm_(projection.RangeNm()),
      k_(projection.PixelsPerNm()),
      metrics_(style.normalFont),
      fontKey_(style.normalFont.key()) {}

// ---- Collection (render thread) -------------------------------------------------------

void MapOverlay::CollectNavaids(NavDatabase* database, const std::atomic<bool>& cancel) {
  // The render thread keeps its own copy of the selected key for the whole collection. Draw reads
  // the key afresh into drawSelected_, so the two threads do not share one string.
  collectSelected_ = document_.SelectedKey();
  // Keys already collected from the plan: a system fix in the plan is also an additional one.
  std::set<std::string, std::less<>> fromPlan;
  // Above a range of 100 the area is not searched: only the plan's waypoints and the additional
  // ones are visited. At 100 or below the database calls Visit for what it finds in the frame's
  // area.
  if (rangeNm_ > 100) {
    for (auto& record : document_.PlanWaypoints()) {
      if (cancel) return;
      fromPlan.insert(record->GetKey());
      Visit(*record, nullptr);
    }
  } else if (database) {
    database->SearchArea(projection_.AreaDeg(), *this, nullptr, true, 0);
  }
  for (auto& record : document_.AdditionalWaypoints()) {
    if (cancel) return;
    if (fromPlan.count(record->GetKey()) == 0) Visit(*record, nullptr);
  }
  // Visit leaves in magVar_ the variation of the site nearest the frame's centre. A value of 1000
  // or more is not a variation and is not handed on.
  if (magVar_ < 1000) document_.SetMagVarDatabase(magVar_);
}

// Called by the database during the area search and directly by CollectNavaids for single
// waypoints. The variation is taken before the collection rules are applied, so a site too minor
// to be shown at this range can still supply it.
int MapOverlay::Visit(const NavRecord& record, void*) {
  const int type = record.GetType();
  if (type & kTypeSite) {
    auto* site = dynamic_cast<const ElevatedSiteRecord*>(&record);
    if (site && site->magVar != static_cast<float>(kNoAngle)) {
      double d = DistanceNm(record.position, projection_.Centre());
      // The strict comparison keeps the first of two sites at the same distance.
      if (d < nearestSiteNm_) {
        nearestSiteNm_ = d;
        magVar_ = site->magVar;
      }
    }
  }
  const std::string key = record.GetKey();
  navaidrules::Candidate c;
  c.type = type;
  c.usage = UsageOf(record);
  c.statusByte = record.statusByte;
  c.inPlan = document_.IsInPlan(key);
  c.selected = !collectSelected_.empty() && key == collectSelected_;
  auto* airport = dynamic_cast<const AirportRecord*>(&record);
  if (airport) c.airportFlags = airport->flags;
  if (!navaidrules::ShouldCollect(c, rangeNm_)) return 0;
  MapLabel label;
  label.key = key;
  label.type = type;
  label.frame = projection_.GeoToFrame(record.position);
  label.value = airport ? (airport->IsPrivate() ? 1 : 0) : c.usage;
  if (airport) {
    label.second = airport->airportId;
    // The masked bits must equal exactly 1; another non-zero value does not count as a tower known
    // to be there.
    label.towered = (airport->flags & kAirportTowerMask) == 1;
  }
  // Drawn here, off the user-interface thread, so that the pages only copy them.
  label.picture = PictureOf(label, Part::kSymbol);
  label.text = PictureOf(label, Part::kText);
  // The lock is taken only for the append. The pictures are made before it, so a page being drawn
  // does not wait for them.
  MutexLock lock(labelLock_);
  labels_.push_back(std::move(label));
  return 0;
}

void MapOverlay::CollectObstacles(NavDatabase* database) {
  // Obstacles are collected only up to a range of 65. The area is in degrees, while the corner
  // points for the database are in radians.
  if (database && rangeNm_ <= 65) {
    const MapArea& a = projection_.AreaDeg();
    GeoPoint nw(a.north * kRadPerDeg, a.west * kRadPerDeg), se(a.south * kRadPerDeg, a.east * kRadPerDeg);
    database->EnumerateObstacles(nw, se, *this, nullptr);
    // Highest top first: DrawObstacles relies on this order both to stop early and to let the
    // higher of two crowded obstacles win.
    std::stable_sort(obstacles_.begin(), obstacles_.end(),
                     [](const Obstacle& x, const Obstacle& y) { return x.TopFt() > y.TopFt(); });
  }
  // The release store pairs with the acquire loads in Draw and ObstacleCount: a reader that sees
  // true also sees the finished, sorted list. The list must not change after this. The flag is set
  // even when nothing was collected, which readers see as an empty list.
  obstaclesReady_.store(true, std::memory_order_release);
}

int MapOverlay::VisitObstacle(const ObstacleRecord& o, void*) {
  IntPoint p = projection_.GeoToFrame(o.position);
  // The frame is a rectangle around the page, and the area handed to the database need not match
  // its pixels exactly, so positions outside the bitmap are dropped here.
  if (p.x < 0 || p.y < 0 || p.x >= projection_.Width() || p.y >= projection_.Height()) return 0;
  obstacles_.push_back({o.flags, p, o.groundElevationFt, o.heightFt});
  return 0;
}

// Returns a copy, since a reference would be read without the lock while Visit may still be
// appending.
std::vector<MapLabel> MapOverlay::Labels() const {
  MutexLock lock(labelLock_);
  return labels_;
}

size_t MapOverlay::ObstacleCount() const {
  return obstaclesReady_.load(std::memory_order_acquire) ? obstacles_.size() : 0;
}

// ---- Geometry refreshed at draw time --------------------------------------------------

std::vector<IntPoint> MapOverlay::GreatCircle(const GeoPoint& a, const GeoPoint& b) const {
  std::vector<IntPoint> out;
  double d = DistanceNm(a, b);
  double tc = Course(a, b);
  // About one vertex per 10 pixels, at most 200.
  int steps = std::clamp(static_cast<int>(d * k_ / 10), 1, 200);
  for (int i = 0; i <= steps; ++i) {
    // The last point is b itself rather than a computed one, so rounding cannot leave the line
    // short of its end. Dividing by kNmPerRad turns the distance along the line into radians.
    GeoPoint p = i == steps ? b : DestinationPoint(a.lat, a.lon, d * i / steps / kNmPerRad, tc);
    out.push_back(projection_.GeoToFrame(p));
  }
  return out;
}

// Draw calls this at the first drawing and when the plan's version differs from the one built. All
// results are cleared first, because the legs, their labels and the total are built up by
// appending.
void MapOverlay::RebuildPlanGeometry(uint32_t version) {
  planBuilt_ = true;
  planVersion_ = version;
  legs_.clear();
  legLabels_.clear();
  activeLeg_.clear();
  courseLine_.clear();
  totalNm_ = 0;
  for (const std::vector<float>& leg : document_.LegPolylines()) {
    std::vector<IntPoint> points;
    // The polylines are flat lists of longitude and latitude in turn, so the latitude is the
    // second of each pair. The loop's bound leaves out a last value without a partner.
    for (size_t i = 0; i + 1 < leg.size(); i += 2) points.push_back(projection_.GeoToFrame(leg[i + 1], leg[i]));
    // Four values are two points, the least that make a leg. The length is measured between the
    // first and last point, not summed along the polyline, and legs with fewer points add no label
    // and nothing to the total.
    if (leg.size() >= 4) {
      GeoPoint first(leg[1], leg[0]), last(leg[leg.size() - 1], leg[leg.size() - 2]);
      double nm = DistanceNm(first, last);
      GeoPoint mid = GreatCircleMidLongitude(first.lat, first.lon, last.lat, last.lon);
      legLabels_.push_back({nm, projection_.GeoToFrame(mid)});
      totalNm_ += nm;
    }
    legs_.push_back(std::move(points));
  }
  // In edit mode the active leg and the course line stay empty, as cleared above, and DrawPolyline
  // then draws nothing for them.
  if (!document_.EditMode()) {
    GeoPoint active = document_.ActivePosition(), start = document_.LegStart(), obs = document_.ObsLineEnd();
    if (active.IsValid() && start.IsValid()) activeLeg_ = GreatCircle(start, active);
    if (active.IsValid() && obs.IsValid()) courseLine_ = GreatCircle(obs, active);
  }
}

void MapOverlay::AppendTrackPoints() {
  // Five pixels expressed in radians: at 2 pixels per NM that is 2.5 NM, about 0.00073. Points
  // closer than this to the last one kept would add vertices without a visible change.
  const double step = 5.0 / k_ * kRadPerNm;
  for (const GeoPoint& p : document_.TrackPointsSince()) {
    // An invalid point marks a gap in the track. Resetting the last point makes sure the first one
    // after the gap is kept, however near it lies to the one before.
    if (!p.IsValid()) {
      track_.push_back({kTrackBreak, 0});
      lastTrackPoint_.Reset();
      continue;
    }
    // A point is skipped only when it is near in both latitude and longitude. WrapPi keeps the
    // longitude difference small across the 180 degree meridian, where the plain difference would
    // be almost a full turn.
    if (lastTrackPoint_.IsValid() && std::fabs(p.lat - lastTrackPoint_.lat) < step &&
        std::fabs(WrapPi(p.lon - lastTrackPoint_.lon)) < step) {
      continue;
    }
    track_.push_back(projection_.GeoToFrame(p));
    lastTrackPoint_ = p;
  }
}

// ---- Drawing (user-interface thread) --------------------------------------------------

void MapOverlay::DrawPolyline(QPainter& p, const std::vector<IntPoint>& pts, const QPen& pen, int margin,
                              QSize page) {
  // A single point makes no line, and an empty list must not reach the access to its first element
  // below.
  if (pts.size() < 2) return;
  p.setPen(pen);
  // The clip rectangle reaches beyond the page by the margin, so the ends and caps of cut segments
  // stay out of sight. Callers pass a margin of twice the pen's width.
  LineClipper clip(-margin, -margin, page.width() + margin, page.height() + margin);
  IntPoint prev = projection_.FrameToPage(pts[0].x, pts[0].y);
  bool prevValid = pts[0].x != kTrackBreak;
  for (size_t i = 1; i < pts.size(); ++i) {
    // A break ends the line here, and the next real point only starts a new one: it becomes prev
    // without a segment being drawn to it.
    if (pts[i].x == kTrackBreak) {
      prevValid = false;
      continue;
    }
    IntPoint cur = projection_.FrameToPage(pts[i].x, pts[i].y);
    if (prevValid) {
      double x0 = prev.x, y0 = prev.y, x1 = cur.x, y1 = cur.y;
      if (clip.Clip(x0, y0, x1, y1)) p.drawLine(QPointF(x0, y0), QPointF(x1, y1));
    }
    prev = cur;
    prevValid = true;
  }
}

void MapOverlay::DrawTrack(QPainter& p, QSize page) {
  int width = rangeNm_ <= 4 ? 3 : rangeNm_ <= 40 ? 2 : 1;
  DrawPolyline(p, track_, GeometricPen(style_.track, width), 2 * width, page);
}

// What is painted later lies on top: plan, track, obstacles, approach course, navaids, then the
// scale. Texts are only requested along the way, and the areas given to KeepClear tell the placing
// what they must not cover.
void MapOverlay::Draw(QPainter& p, QSize page, bool withoutBaseMap, MapPageLabels& labels) {
  const QColor background = withoutBaseMap ? style_.background : style_.land;
  const bool edit = document_.EditMode();
  const DocumentOptions& options = document_.Options();
  uint32_t version = document_.PlanVersion();
  if (!planBuilt_ || version != planVersion_) RebuildPlanGeometry(version);

  for (const auto& leg : legs_) DrawPolyline(p, leg, GeometricPen(style_.flightPlan, 2), 4, page);
  DrawPolyline(p, activeLeg_, GeometricPen(style_.flightPlanActive, 4), 8, page);
  DrawPolyline(p, courseLine_, GeometricPen(style_.flightPlanActive, 4), 8, page);

  AppendTrackPoints();
  DrawTrack(p, page);

  double gs = document_.GroundSpeed();
  // Outside edit mode obstacles appear only at half the approach speed or more, and not without a
  // known ground speed. Dividing by 2.0 keeps the fraction: an approach speed of 65 gives a
  // threshold of 32.5.
  if (obstaclesReady_.load(std::memory_order_acquire) &&
      (edit || (gs != kNoAngle && gs >= ApproachSpeedOf(options) / 2.0))) {
    DrawObstacles(p, page, background, labels);
  }

  // Refilled by the callbacks of DrawRunways for the ends that found room, so HitTest does not
  // match boxes of an earlier page.
  runwayLabels_.clear();
  selectedDrawn_ = false;
  const std::string selected = document_.SelectedKey();
  drawSelected_ = selected;
  const uint32_t flagsWord = navaidrules::FlagsWord(options);
  GeoPoint from, to;
  if (document_.ApproachCourse(from, to)) {
    DrawPolyline(p, GreatCircle(from, to), GeometricPen(style_.flightPlanActive, 4), 8, page);
  }
  {
    // Held for the whole loop: an append on the render thread may move the vector's elements,
    // which would leave the reference and the index taken from its address pointing at old memory.
    MutexLock lock(labelLock_);
    for (MapLabel& label : labels_) {
      // Every box is reset before the filters, so a navaid that is now hidden or off the page
      // cannot be tapped where it was drawn before.
      label.rect = QRect(MapLabel::kNotDrawn, 0, 0, 0);
      // Waypoints of the plan bypass the declutter options. A selected navaid that is filtered out
      // here is drawn by the step after the loop.
      if (!document_.IsInPlan(label.key) &&
          !navaidrules::PassesDeclutter(label.type, static_cast<uint8_t>(label.value), options.viewMask, flagsWord)) {
        continue;
      }
      DrawLabel(p, label, page, labels, &label - labels_.data());
    }
  }

  // The selected navaid may be absent from the list, or hidden by the declutter options, and still
  // has to be shown. Its label is kept between drawings, so the record is looked up again only
  // when the selection changes or the last lookup found nothing.
  if (!selected.empty() && !selectedDrawn_) {
    if (!selectedLabel_ || selectedKey_ != selected) {
      selectedKey_ = selected;
      selectedLabel_.reset();
      if (auto record = document_.LookupRecord(selected)) {
        selectedLabel_ = std::make_unique<MapLabel>();
        selectedLabel_->key = record->GetKey();
        selectedLabel_->type = record->GetType();
        selectedLabel_->value = UsageOf(*record);
        if (auto* a = dynamic_cast<const AirportRecord*>(record.get())) {
          selectedLabel_->second = a->airportId;
          selectedLabel_->value = a->IsPrivate() ? 1 : 0;
          selectedLabel_->towered = (a->flags & kAirportTowerMask) == 1;
        }
        selectedLabel_->frame = projection_.GeoToFrame(record->position);
      }
    }
    // Index -1 tells the callback in DrawLabel that this label is selectedLabel_ and not an
    // element of labels_.
    if (selectedLabel_) DrawLabel(p, *selectedLabel_, page, labels, -1);
  }

  if (edit) {
    const QColor halo = HaloColour(style_.flightPlan, style_.background);
    for (size_t i = 0; i < legLabels_.size(); ++i) {
      const LegLabel& l = legLabels_[i];
      IntPoint at = projection_.FrameToPage(l.frame.x, l.frame.y);
      char buf[32];
      std::snprintf(buf, sizeof buf, "%.1lf", ToDisplayUnit(l.nm, document_.Options().Unit()));
      const QString text = QString::fromLatin1(buf);
      LabelRequest r;
      r.id = "leg:" + std::to_string(i);
      r.kind = LabelKind::kLegDistance;
      r.anchor = at;
      r.width = metrics_.horizontalAdvance(text);
      r.height = metrics_.height();
      // Beside the leg's middle, the text's baseline at it, or round it.
      r.candidates = {{0, -metrics_.ascent()}, {-r.width, -metrics_.ascent()}, {0, 2}, {-r.width, 2}};
      // The text and halo are captured by value, because the drawing runs from the label placing
      // and not within this loop.
      labels.Add(std::move(r), buf, [this, text, halo](QPainter& painter, QPoint at) {
        DrawHaloText(painter, QPointF(at), style_.normalFont, text, style_.flightPlan, halo);
      });
    }
  }
  DrawScale(p, page, background, labels);
}

void MapOverlay::DrawScale(QPainter& p, QSize page, const QColor& background, MapPageLabels& labels) {
  const DistanceUnit shownIn = document_.Options().Unit();
  std::string unit;
  // Also fills in the unit's name, which the total distance further down uses again.
  double value = ToDisplayUnit(rangeNm_, shownIn, &unit);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.0lf %s", value, unit.c_str());
  p.setFont(style_.normalFont);
  QFontMetrics m(style_.normalFont);
  p.setBackgroundMode(Qt::TransparentMode);
  const QColor text = style_.grid;
  const QColor box = HaloColour(text, background);
  // Draws a text in a filled box that ends at the given right and bottom edges, and returns the
  // box so that the next item can be set against it. QRect's right and bottom name the last pixel
  // inside, so 1 is added to give KeepClear the edges just past it.
  auto drawRight = [&](const QString& shown, int right, int bottom) {
    int w = m.horizontalAdvance(shown);
    QRect r(right - w - 4, bottom - m.height(), w + 4, m.height());
    p.fillRect(r, box);
    p.setPen(text);
    p.drawText(r, Qt::AlignCenter, shown);
    labels.KeepClear({r.left(), r.top(), r.right() + 1, r.bottom() + 1});
    return r;
  };
  const QRect range = drawRight(QString::fromLatin1(buf), page.width() - 2, page.height());
  // The scale bar beside the range: a round distance at the page's scale, its text over it.
  const ScaleBar bar = ScaleBarFor(k_, shownIn, std::max(0, std::min(page.width() / 5, 200)));
  // A bar shorter than 20 pixels is left out, box and all.
  if (bar.lengthPx >= 20) {
    const QString barText = QString::fromStdString(bar.text);
    const int textWidth = m.horizontalAdvance(barText);
    // The box fits the wider of bar and text with 6 pixels on either side. A bar of 90 with a text
    // of 40 gives 102, and the bar then starts 6 pixels in.
    const int width = std::max(bar.lengthPx, textWidth) + 12;
    const int height = m.height() + 10;
    const QRect r(range.left() - 6 - width, page.height() - height, width, height);
    p.fillRect(r, box);
    const int x0 = r.left() + (width - bar.lengthPx) / 2, x1 = x0 + bar.lengthPx, y = r.bottom() - 3;
    // Without antialiasing the thin straight lines stay crisp. It is switched on again for the
    // text and for whatever is drawn next.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(text, 2, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(x0, y, x1, y);
    p.drawLine(x0, y - 6, x0, y);
    p.drawLine(x1, y - 6, x1, y);
    p.drawLine((x0 + x1) / 2, y - 3, (x0 + x1) / 2, y);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(text);
    p.drawText(QRect(r.left(), r.top() + 1, width, m.height()), Qt::AlignHCenter | Qt::AlignTop, barText);
    labels.KeepClear({r.left(), r.top(), r.right() + 1, r.bottom() + 1});
  }
  if (document_.EditMode()) {
    std::snprintf(buf, sizeof buf, "Total: %.1f %s", ToDisplayUnit(totalNm_, shownIn), unit.c_str());
    // The total stands on top of the range text. The scale bar's box is 10 pixels taller than a
    // line of text, so when there is a bar the total moves up by that much to clear it.
    drawRight(QString::fromLatin1(buf), page.width() - 2, range.top() - (bar.lengthPx >= 20 ? 10 : 0));
  }
}

void MapOverlay::DrawObstacles(QPainter& p, QSize page, const QColor& background, MapPageLabels& labels) {
  const DocumentOptions& o = document_.Options();
  // The option value -1 switches obstacles off. Other values count in hundreds: 5 gives a
  // threshold of 500.
  if (o.minObsHt == -1) return;
  const int threshold = o.minObsHt * 100;
  const int altitude = document_.Altitude();
  const bool edit = document_.EditMode();
  const int s = obstaclerules::SymbolHeight(rangeNm_);
  QFontMetrics m(style_.normalFont);
  p.setFont(style_.normalFont);
  std::vector<IntPoint> drawn;
  for (const Obstacle& ob : obstacles_) {
    ObstacleMark mark = obstaclerules::Mark(ob.TopFt(), ob.heightFt, altitude, threshold, edit);
    // The list runs from the highest top down, so once the rules say stop, the remaining obstacles
    // are no higher and need no look.
    if (mark.kind == ObstacleMark::kStop) break;
    if (mark.kind == ObstacleMark::kSkip) continue;
    IntPoint at = projection_.FrameToPage(ob.frame.x, ob.frame.y);
    if (at.x < 0 || at.y < 0 || at.x >= page.width() || at.y >= page.height()) continue;
    QRect keepOut(QPoint(at.x - s / 4 - 2, at.y - s - 2), QPoint(at.x + s / 4 + 2, at.y + m.height() + 2));
    // An obstacle is left out when one already drawn lies within its own symbol and text area. As
    // higher ones come first, it is the lower one that gives way. With a symbol height of 16 the
    // area reaches 6 pixels to each side and 18 up.
    if (std::any_of(drawn.begin(), drawn.end(), [&](IntPoint d) { return keepOut.contains(d.x, d.y); })) continue;
    drawn.push_back(at);
    QColor colour = mark.kind == ObstacleMark::kGrid      ? style_.grid
                    : mark.kind == ObstacleMark::kCaution ? style_.obsCaution
                                                          : style_.obsDanger;
    // The symbol's outline and the text's box in the colour the obstacle's colour reads on.
    const QColor under = HaloColour(colour, background);
    QPolygon tri;
    tri << QPoint(at.x - s / 4, at.y) << QPoint(at.x, at.y - s) << QPoint(at.x + s / 4, at.y);
    p.setBrush(Qt::NoBrush);
    p.setPen(GeometricPen(under, 4));
    // The three points make an open shape, two strokes meeting at the top without a base line. It
    // is drawn wide in the contrasting colour first, then narrow in its own, which leaves an
    // outline.
    p.drawPolyline(tri);
    p.setPen(GeometricPen(colour, 2));
    p.drawPolyline(tri);
    QString text = Text(mark.text);
    int w = m.horizontalAdvance(text);
    QRect r(at.x - w / 2, at.y, w, m.height());
    p.fillRect(r.adjusted(-1, 0, 1, 0), under);
    p.drawText(r, Qt::AlignCenter, text);
    // Obstacles are warnings: no label covers them.
    labels.KeepClear({at.x - s / 4 - 2, at.y - s - 2, at.x + s / 4 + 3, at.y});
    labels.KeepClear({r.left() - 1, r.top(), r.right() + 2, r.bottom() + 1});
  }
}

// Asks the document once for each identifier and keeps the answer, even a null one, so that
// drawing a page does not repeat the lookup. The pointer returned belongs to details_.
const AirportDetails* MapOverlay::Details(const std::string& airportId) {
  auto it = details_.find(airportId);
  if (it == details_.end()) it = details_.emplace(airportId, document_.AirportDetailsFor(airportId)).first;
  return it->second.get();
}

// Draws the airport's runways and requests labels for their ends. False means that no runways are
// known, and DrawLabel then draws the airport symbol instead.
bool MapOverlay::DrawRunways(QPainter& p, const MapLabel& label, MapPageLabels& labels) {
  const AirportDetails* details = label.second.empty() ? nullptr : Details(label.second);
  if (!details || details->runways.empty()) return false;
  int width = rangeNm_ <= 1 ? 8 : rangeNm_ <= 4 ? 5 : rangeNm_ <= 8 ? 4 : 2;
  const GeoPoint approachEnd = document_.ApproachRunwayEnd();
  const QFontMetrics& m = metrics_;
  const QColor halo = HaloColour(style_.runwayHeading, style_.background);
  const QColor outline = HaloColour(style_.runway, style_.background);
  for (const RunwayRecord& rw : details->runways) {
    // A runway needs both ends to be drawn, and each label is also placed by looking at the
    // opposite end.
    if (!rw.HasEndPosition(true) || !rw.HasEndPosition(false)) continue;
    IntPoint ends[2] = {projection_.GeoToPage(rw.EndPos(true)), projection_.GeoToPage(rw.EndPos(false))};
    // A runway reads on any ground: drawn over a wider line of the colour it contrasts with.
    p.setPen(GeometricPen(outline, width + 2));
    p.drawLine(ends[0].x, ends[0].y, ends[1].x, ends[1].y);
    p.setPen(GeometricPen(style_.runway, width));
    p.drawLine(ends[0].x, ends[0].y, ends[1].x, ends[1].y);
    const int left = std::min(ends[0].x, ends[1].x), right = std::max(ends[0].x, ends[1].x);
    const int top = std::min(ends[0].y, ends[1].y), bottom = std::max(ends[0].y, ends[1].y);
    // A short runway's box: the labels around it keep off the runway itself.
    if (right - left < 60 && bottom - top < 60) labels.KeepClear({left - width, top - width, right + width, bottom + width});
    for (int e = 0; e < 2; ++e) {
      bool high = e == 0;
      bool isApproach = approachEnd.IsValid() && SamePlace(approachEnd, rw.EndPos(high));
      // From a range of 5 upwards only the end of the approach runway is labelled. DrawLabel calls
      // this up to 8, so the other runways between those ranges are drawn without texts.
      if (rangeNm_ >= 5 && !isApproach) continue;
      std::string text = rw.EndIdent(high);
      if (isApproach) {
        int elev = rw.EndElev(high);
        // An end without an elevation of its own takes that of its airport, read from the record.
        // A failed lookup is harmless to the cast, since dynamic_cast of a null pointer gives
        // null.
        if (elev == kNoAltitude) {
          auto record = document_.LookupRecord(label.key);
          auto* site = dynamic_cast<const ElevatedSiteRecord*>(record.get());
          elev = site ? site->elevation : 0;
        }
        char buf[64];
        std::snprintf(buf, sizeof buf, "%s %d msl", text.c_str(), elev == kNoAltitude ? 0 : elev);
        text = buf;
      }
      const QString qt = Text(text);
      const int w = m.horizontalAdvance(qt), h = m.height();
      const IntPoint me = ends[e], other = ends[1 - e];
      // Beyond the end, away from the other end; then the other corners round the end.
      const int sx = me.x >= other.x ? 1 : -1, sy = me.y >= other.y ? 1 : -1;
      // Gives the offset of the text's top left corner from the runway end, with a gap of 2
      // pixels. For a text 24 wide a positive dx gives 2 and a negative one -26, which puts the
      // text's right edge 2 pixels left of the end.
      auto corner = [&](int dx, int dy) { return IntPoint{dx > 0 ? 2 : -2 - w, dy > 0 ? 2 : -2 - h}; };
      LabelRequest r;
      r.id = "rw:" + label.key + "|" + rw.EndIdent(high);
      r.kind = LabelKind::kRunwayEnd;
      r.anchor = me;
      r.width = w;
      r.height = h;
      r.candidates = {corner(sx, sy), corner(sx, -sy), corner(-sx, sy)};
      const std::string endIdent = rw.EndIdent(high);
      // The callbacks own copies of all they use, because the runway and label references may be
      // gone when they run. The second gets null when the text found no room, and only placed
      // texts become tappable.
      labels.Add(std::move(r), text,
                 [this, qt, halo](QPainter& painter, QPoint at) {
                   DrawHaloText(painter, QPointF(at), style_.normalFont, qt, style_.runwayHeading, halo);
                 },
                 [this, key = label.key, endIdent, text](const PixelRect* box) {
                   if (box) runwayLabels_.push_back({key, endIdent, text, QRect(box->left, box->top, box->Width(), box->Height())});
                 });
    }
  }
  return true;
}

// The bits are tested in this order, so a record carrying several takes the first match; what is
// neither site, VOR nor fix gets the NDB colour.
QColor MapOverlay::LabelColour(int type) const {
  if (type & kTypeSite) return style_.airport;
  if (type & kTypeVor) return style_.vor;
  if (type & kTypeFix) return style_.fix;
  return style_.ndb;
}

// Cuts the two-character prefix off the key. An airport's identifier also loses its first letter
// when that is the document's ICAO letter and at least four characters are there: with K, KBOS
// reads BOS, while a three-character identifier stays whole.
std::string MapOverlay::Identifier(const MapLabel& label) const {
  std::string ident = label.key.size() > 2 ? label.key.substr(2) : label.key;
  const bool airport = (label.type & kTypeAirportBit) != 0;
  const char icao = document_.IcaoLetter();
  if (airport && ident.size() >= 4 && ident[0] == icao) ident.erase(0, 1);
  return ident;
}

LabelPicture MapOverlay::DrawPicture(const MapLabel& label, Part part) const {
  const QColor colour = LabelColour(label.type);
  if (part == Part::kSymbol) {
    LabelPicture::Symbol symbol;
    // For airports a non-zero value means private, which gives the open square; the others are
    // filled.
    if (label.type & kTypeSite) symbol = label.value ? LabelPicture::kSquare : LabelPicture::kFilledSquare;
    else if (label.type & kTypeVor) symbol = LabelPicture::kTriangleDown;
    else if (label.type & kTypeFix) symbol = LabelPicture::kTriangleUp;
    else symbol = LabelPicture::kDiamond;
    return LabelPicture::Navaid(QString(), style_.normalFont, colour, colour, symbol, QPoint());
  }
  const QColor text = part == Part::kHighlighted ? style_.navaidSelected : colour;
  return LabelPicture::Text(Text(Identifier(label)), style_.normalFont, text, HaloColour(text, style_.background));
}

// Looks the picture up by a key and draws it only when the cache has none. Anything new that
// DrawPicture comes to depend on must go into the key too, or labels would get pictures made for
// another state. Visit calls this on the render thread and DrawLabel on the user-interface thread.
LabelPicture MapOverlay::PictureOf(const MapLabel& label, Part part) const {
  // What the picture depends on: the text and its font, the symbol, the colours (all of them
  // follow from the text, the type bits, the value and the part) and the halo's backing.
  QString key = QString::fromStdString(part == Part::kSymbol ? std::string() : Identifier(label));
  // The separator keeps neighbouring fields apart: without it, 1 followed by 23 and 12 followed by
  // 3 would give the same key.
  key += QChar(0x1F);
  key += fontKey_;
  key += QChar(0x1F);
  key += QString::number(label.type);
  key += QChar(0x1F);
  key += QString::number(label.value);
  key += QChar(0x1F);
  key += QString::number(static_cast<int>(part) + 8);
  key += QChar(0x1F);
  key += QString::number(LabelColour(label.type).rgba(), 16);
  key += QChar(0x1F);
  key += QString::number(style_.navaidSelected.rgba(), 16);
  key += QChar(0x1F);
  key += QString::number(style_.background.rgba(), 16);
  key += QChar(document_.IcaoLetter());
  return pictures_->Get(key, [&] { return DrawPicture(label, part); });
}

// Paints the symbol or the runways at once and requests the identifier as a label. Off the page it
// returns before touching anything, so the label stays marked as not drawn.
void MapOverlay::DrawLabel(QPainter& p, MapLabel& label, QSize page, MapPageLabels& labels, ptrdiff_t index) {
  IntPoint at = projection_.FrameToPage(label.frame.x, label.frame.y);
  if (at.x < 0 || at.y < 0 || at.x >= page.width() || at.y >= page.height()) return;
  const bool isSelected = !drawSelected_.empty() && label.key == drawSelected_;
  if (isSelected) selectedDrawn_ = true;
  const bool airport = (label.type & kTypeAirportBit) != 0;
  const bool inPlan = document_.IsInPlan(label.key);
  // The order of the tests matters, as DrawRunways paints: it runs only for airports at ranges up
  // to 8. When it returns true the runways stand in for the symbol.
  const bool besideRunways = airport && rangeNm_ <= 8 && DrawRunways(p, label, labels);
  const bool highlighted = isSelected || inPlan;
  if (!besideRunways) {
    // Labels from Visit bring their picture along. selectedLabel_ does not pass through there, so
    // its pictures are made here at first use and kept in the label.
    if (label.picture.IsNull()) label.picture = PictureOf(label, Part::kSymbol);
    label.picture.DrawAt(p, QPoint(at.x, at.y));
    labels.KeepClear({at.x - 4, at.y - 4, at.x + 5, at.y + 5});
  }
  // A tap on the symbol finds the navaid even when its identifier found no room.
  label.rect = QRect(at.x - 6, at.y - 6, 13, 13);
  LabelPicture& text = highlighted ? label.highlighted : label.text;
  if (text.IsNull()) text = PictureOf(label, highlighted ? Part::kHighlighted : Part::kText);
  LabelRequest r;
  r.id = label.key;
  // The special roles are tested before the record's type, so a selected VOR in the plan counts as
  // the active waypoint and not as a VOR.
  r.kind = isSelected ? LabelKind::kActiveWaypoint
           : inPlan   ? LabelKind::kPlanWaypoint
           : airport  ? (label.towered ? LabelKind::kToweredAirport : LabelKind::kAirport)
           : (label.type & kTypeVor) ? LabelKind::kVor
           : (label.type & kTypeFix) ? LabelKind::kFix
                                     : LabelKind::kNdb;
  r.anchor = at;
  r.width = text.text.width();
  r.height = text.text.height();
  // The distance of the text from the symbol's centre: 6 / 2 + 2 = 5 pixels beside a symbol, 10 /
  // 2 + 2 = 7 beside runways.
  const int d = (besideRunways ? 10 : kSymbolSize) / 2 + 2;
  // Each type prefers a corner of its own, so the identifiers of an airport and a VOR at the same
  // place start out on different sides.
  const LabelCorner corner = (label.type & kTypeSite)  ? LabelCorner::kUpperRight
                             : (label.type & kTypeVor) ? LabelCorner::kUpperLeft
                             : (label.type & kTypeNdb) ? LabelCorner::kLowerLeft
                                                       : LabelCorner::kLowerRight;
  r.candidates = AroundSymbol(corner, r.width, r.height, d);
  // The label list may grow on the render thread while the page is placed: the drawing takes
  // its own copy of the picture, and the label's box goes back by its index under the lock.
  labels.Add(std::move(r), Identifier(label),
             [this, picture = text, isSelected](QPainter& painter, QPoint topLeft) {
               picture.DrawAt(painter, topLeft);
               if (isSelected) {
                 painter.setPen(style_.navaidSelected);
                 painter.setBrush(Qt::NoBrush);
                 painter.drawRect(QRect(topLeft, picture.text.size()).adjusted(-1, 0, 0, -1));
               }
             },
             [this, index](const PixelRect* box) {
               // Without room for the identifier the box of the symbol, set above, remains the tap
               // area.
               if (!box) return;
               const QRect rect(box->left, box->top, box->Width(), box->Height());
               if (index < 0) {
                 if (selectedLabel_) selectedLabel_->rect = rect;
                 return;
               }
               MutexLock lock(labelLock_);
               // Visit only appends, so the index still names the same navaid even if the vector
               // has moved its elements since the page was drawn.
               if (static_cast<size_t>(index) < labels_.size()) labels_[static_cast<size_t>(index)].rect = rect;
             });
}

// Takes page pixels and reports the first match only: navaids in the order they were collected,
// then runway ends. The navaid callback runs with labelLock_ held, so a collection still under way
// waits in Visit until it returns.
bool MapOverlay::HitTest(int x, int y, MapCallbacks& callbacks) {
  {
    MutexLock lock(labelLock_);
    for (const MapLabel& l : labels_) {
      if (l.Drawn() && l.rect.contains(x, y)) {
        callbacks.Tapped(MapLabelTap{l.key, l.rect.center().x(), l.rect.bottom() + 1});
        return true;
      }
    }
  }
  // Runway ends do not react in edit mode, though their labels are still drawn.
  if (!document_.EditMode()) {
    for (const RunwayLabel& r : runwayLabels_) {
      if (r.rect.contains(x, y)) {
        callbacks.Tapped(RunwayLabelTap{r.airportKey, r.end, r.text});
        return true;
      }
    }
  }
  return false;
}

}  // namespace kestra
