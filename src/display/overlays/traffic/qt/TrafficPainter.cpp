/*
 * Paints a finished traffic layout and the alert banner with Qt, and supplies the text measures
 * that the layout was built from. Both sides use the same three fonts, so a layout made before the
 * fonts are rebuilt no longer fits what is drawn. Rings are painted first, then symbols, then
 * tags, so that text ends up on top. Each item sets its own opacity, and the painter's state is
 * saved and restored around the whole.
 */
#include "display/overlays/traffic/qt/TrafficPainter.h"

#include <QPainterPath>
#include <QPen>
#include <QPolygon>

#include "display/common/qt/QtDisplay.h"
#include "display/common/qt/QtShapes.h"

namespace kestra {

namespace {

const QColor kOutline(20, 20, 20);
const QColor kHalo(255, 255, 255);
constexpr double kFadedOpacity = 0.45;

// A text with a light halo, readable over any map colour.
void HaloText(QPainter& p, const QFont& font, const QRect& box, int flags, const QString& text, const QColor& colour) {
  // The text becomes a path so that its outline can be stroked as the halo and the same shape then
  // filled.
  QPainterPath path;
  const QFontMetrics metrics(font);
  const int width = metrics.horizontalAdvance(text);
  int x = box.left();
  if (flags & Qt::AlignHCenter) x = box.left() + (box.width() - width) / 2;
  else if (flags & Qt::AlignRight) x = box.right() + 1 - width;
  // `addText` takes the baseline, not the top, hence the ascent.
  path.addText(x, box.top() + metrics.ascent(), font, text);
  // The halo must come first: half of its 3 pixel stroke falls inside the letters, and the fill
  // then covers that part.
  p.setPen(QPen(kHalo, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
  p.drawPath(path);
  p.setPen(Qt::NoPen);
  p.setBrush(colour);
  p.drawPath(path);
}

}  // namespace

TrafficPainter::TrafficPainter(const DisplayFonts& fonts) { Rebuild(fonts); }

// Layouts and measures taken earlier still hold the old sizes, so both must be fetched again after
// this.
void TrafficPainter::Rebuild(const DisplayFonts& fonts) {
  tag_ = MakeFont(fonts.Font(DisplayFonts::kSmall));
  title_ = MakeFont(fonts.Font(DisplayFonts::kLarge));
  detail_ = MakeFont(fonts.Font(DisplayFonts::kNormal));
}

QColor TrafficPainter::ThreatColour(TrafficThreat threat) {
  switch (threat) {
    case TrafficThreat::kAlert: return QColor(255, 176, 0);      // amber
    case TrafficThreat::kProximate: return QColor(0, 200, 230);  // cyan
    case TrafficThreat::kOther: break;
  }
  return QColor(255, 255, 255);
}

TagMeasure TrafficPainter::Measure() const {
  // The metrics are copied into the returned function, which therefore stays usable after the
  // fonts are rebuilt, but with the old widths.
  const QFontMetrics metrics(tag_);
  return {[metrics](const std::string& text) { return metrics.horizontalAdvance(FromEngine(text)); }, metrics.height()};
}

BannerMeasure TrafficPainter::BannerMeasures() const {
  const QFontMetrics title(title_), detail(detail_);
  return {[title](const std::string& text) { return title.horizontalAdvance(FromEngine(text)); },
          [detail](const std::string& text) { return detail.horizontalAdvance(FromEngine(text)); }, title.height(),
          detail.height()};
}

void TrafficPainter::Draw(QPainter& p, const TrafficLayout& layout) const {
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  for (const TrafficRing& ring : layout.rings) {
    p.setOpacity(ring.fading ? kFadedOpacity : 1.0);
    p.setBrush(Qt::NoBrush);
    // A solid dark circle 5 wide lies under the dashed coloured one 3 wide, which leaves a dark
    // edge of 1 pixel on either side and dark gaps between the dashes.
    p.setPen(QPen(kOutline, 5));
    p.drawEllipse(ToQPoint(ring.centre), ring.radius, ring.radius);
    p.setPen(QPen(ThreatColour(ring.threat), 3, Qt::DashLine));
    p.drawEllipse(ToQPoint(ring.centre), ring.radius, ring.radius);
  }
  for (const TrafficSymbol& s : layout.symbols) {
    p.setOpacity(s.fading ? kFadedOpacity : 1.0);
    p.setPen(QPen(kOutline, s.threat == TrafficThreat::kAlert ? 2.5 : 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(ThreatColour(s.threat));
    p.drawPolygon(ToQPolygon(s.outline));
  }
  for (const TrafficTag& tag : layout.tags) DrawTag(p, tag);
  p.restore();
}

// Changes opacity, pen and brush without restoring them; `Draw` does that once after the last tag.
void TrafficPainter::DrawTag(QPainter& p, const TrafficTag& tag) const {
  p.setOpacity(tag.fading ? kFadedOpacity : 1.0);
  const QFontMetrics metrics(tag_);
  const QRect box = ToQRect(tag.box);
  const QColor text = tag.threat == TrafficThreat::kAlert ? QColor(150, 40, 0) : kOutline;
  // The top of the next line. It moves down only when an altitude was drawn, so a name on its own
  // starts at the top of the box, as the layout sized it.
  int y = box.top();
  if (!tag.altitude.empty()) {
    const QString altitude = FromEngine(tag.altitude);
    const int width = metrics.horizontalAdvance(altitude);
    HaloText(p, tag_, QRect(box.left(), y, width, metrics.height()), Qt::AlignLeft, altitude, text);
    if (tag.trend != VerticalTrend::kLevel) {
      // The climb or descent arrow after the figures: a filled triangle of the line's height.
      const int h = metrics.ascent() * 3 / 4, w = metrics.height() * 2 / 3 - 2;
      // For an ascent of 12 the triangle is 9 high and starts 2 pixels below the line's top, which
      // centres it on the figures to within a pixel.
      const int x = box.left() + width + 2, top = y + (metrics.ascent() - h) / 2 + 1;
      QPolygon arrow;
      if (tag.trend == VerticalTrend::kClimbing) arrow << QPoint(x + w / 2, top) << QPoint(x + w, top + h) << QPoint(x, top + h);
      else arrow << QPoint(x, top) << QPoint(x + w, top) << QPoint(x + w / 2, top + h);
      p.setPen(QPen(kHalo, 1.5));
      p.setBrush(text);
      p.drawPolygon(arrow);
    }
    y += metrics.height();
  }
  // Only the altitude line leaves room for an arrow; the name may use the full width of the box.
  if (!tag.name.empty()) HaloText(p, tag_, QRect(box.left(), y, box.width(), metrics.height()), Qt::AlignLeft, FromEngine(tag.name), text);
}

void TrafficPainter::DrawBanner(QPainter& p, const TrafficBanner& b) const {
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  const QRect box = ToQRect(b.box);
  p.setPen(QPen(kOutline, 3));
  p.setBrush(ThreatColour(TrafficThreat::kAlert));
  p.drawRoundedRect(box.adjusted(1, 1, -1, -1), 6, 6);
  p.setPen(kOutline);
  p.setFont(title_);
  // The title and detail boxes span the whole banner width, so centring in them also centres the
  // text in the banner.
  p.drawText(ToQRect(b.titleBox), Qt::AlignHCenter | Qt::AlignVCenter, FromEngine(b.title));
  if (!b.detail.empty()) {
    p.setFont(detail_);
    p.drawText(ToQRect(b.detailBox), Qt::AlignHCenter | Qt::AlignVCenter, FromEngine(b.detail));
  }
  p.restore();
}

}  // namespace kestra
