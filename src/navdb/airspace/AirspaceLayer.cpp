/*
 * Turns airspaces into strokes and labels for a page in two stages. Build fetches the outlines
 * once and stores them in items_ as frame pixels; Draw maps those pixels to the current page,
 * leaves out what is off it or filtered, and records each label's box in its item. HitLabel
 * searches these boxes, so it depends on a Draw having run. The item numbers in the labels are
 * indexes into items_ and hold until the next Build.
 */
#include "navdb/airspace/AirspaceLayer.h"

#include <algorithm>

#include "navdb/airspace/AirspaceAltitudeFilter.h"
#include "navdb/airspace/AirspaceFinder.h"
#include "navdb/airspace/AirspaceStyle.h"
#include "navdb/airspace/OutlineThinner.h"

namespace kestra {
namespace {

bool OnPage(const IntPoint& p, const AirspaceLayer::Page& page) {
  return p.x >= 0 && p.x < page.width && p.y >= 0 && p.y < page.height;
}

// The lines of a label text.
std::vector<std::string_view> Lines(const std::string& text) {
  std::vector<std::string_view> lines;
  std::string_view rest = text;
  while (true) {
    size_t end = rest.find('\n');
    // Without a further break, end is npos and substr takes the whole rest, so an empty text still
    // gives one empty line.
    lines.push_back(rest.substr(0, end));
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  return lines;
}

}  // namespace

void AirspaceLayer::Build(BinaryDatabaseSet& set, const AirspaceProjection& projection,
                          const Frame& frame, const std::atomic<bool>* cancel) {
  Build(AirspaceFinder(set), projection, frame, cancel);
}

void AirspaceLayer::Build(const AirspaceOutlineSource& source, const AirspaceProjection& projection,
                          const Frame& frame, const std::atomic<bool>* cancel) {
  // Cleared before the checks, so a range that is too large or zero leaves an empty layer.
  items_.clear();
  if (frame.rangeNm >= kMaxRangeNm || frame.rangeNm <= 0 || frame.pageWidth <= 0) return;
  double tolerance = OutlineThinner::ToleranceFor(frame.rangeNm, frame.pageWidth);
  for (AirspaceOutline& outline : source.Find(frame.area, tolerance, cancel)) {
    if (cancel && cancel->load()) break;
    Item item;
    item.record = std::move(outline.record);
    const AirspaceRecord& r = item.record;
    // All four corners: a rotated page turns the box, and its page extent needs every one.
    item.boxCorners = {projection.GeoToFrame(r.boxCorner1), projection.GeoToFrame(r.boxCorner2),
                       projection.GeoToFrame(GeoPoint(r.boxCorner1.lat, r.boxCorner2.lon)),
                       projection.GeoToFrame(GeoPoint(r.boxCorner2.lat, r.boxCorner1.lon))};
    for (const std::vector<GeoPoint>& part : outline.parts) {
      std::vector<IntPoint> pixels;
      pixels.reserve(part.size());
      for (const GeoPoint& p : part) pixels.push_back(projection.GeoToFrame(p));
      item.parts.push_back(std::move(pixels));
    }
    item.labelText = r.LabelText();
    items_.push_back(std::move(item));
  }
}

AirspaceDrawing AirspaceLayer::Draw(const AirspaceProjection& projection, const Page& page,
                                    const AirspaceAltitudeFilter& filter,
                                    const LabelMetrics& metrics) {
  AirspaceDrawing drawing;
  drawing.labelBackgroundKey = AirspaceStyle::LabelBackground(page.withoutBaseMap);
  // Reset before the early return and the skips below, so that HitLabel cannot hit a box of an
  // earlier page.
  for (Item& item : items_) item.label = PageRect();
  if (page.rangeNm >= kMaxRangeNm || page.rangeNm <= 0 || page.width <= 0 || page.height <= 0) {
    return drawing;
  }
  const int width = AirspaceStyle::LineWidth(page.rangeNm);
  // Whole-number division: 1000 pixels at 200 nm give 5 and show labels, 999 pixels give 4 and do
  // not.
  const bool labels = page.width / page.rangeNm >= kLabelPixelsPerNm;
  for (size_t index = 0; index < items_.size(); ++index) {
    Item& item = items_[index];
    int left = 0, right = 0, top = 0, bottom = 0;
    for (size_t i = 0; i < item.boxCorners.size(); ++i) {
      IntPoint c = projection.FrameToPage(item.boxCorners[i].x, item.boxCorners[i].y);
      left = i ? std::min(left, c.x) : c.x;
      right = i ? std::max(right, c.x) : c.x;
      top = i ? std::min(top, c.y) : c.y;
      bottom = i ? std::max(bottom, c.y) : c.y;
    }
    if (right < 0 || left >= page.width || bottom < 0 || top >= page.height) continue;
    if (filter.Hides(item.record)) continue;

    const AirspaceStyle style = AirspaceStyle::Of(item.record);
    // Counted across the parts of the airspace, so the anchor ends at its eleventh visible point,
    // or at the last one if there are fewer.
    int visible = 0;
    IntPoint anchor;
    for (const std::vector<IntPoint>& part : item.parts) {
      AirspaceStroke stroke{style.colourKey, width, style.dashed, {}};
      IntPoint previous;
      for (size_t i = 0; i < part.size(); ++i) {
        IntPoint p = projection.FrameToPage(part[i].x, part[i].y);
        bool on = OnPage(p, page);
        if (on && visible < kLabelPoint) {
          anchor = p;
          ++visible;
        }
        // A segment is drawn when it ends on the page, from wherever it starts.
        if (i > 0 && on) {
          // Starts from the previous point even if that is off the page. Points off, on, on, off,
          // off, on give two strokes: the first three points, and the last two.
          if (stroke.points.empty()) stroke.points.push_back(previous);
          stroke.points.push_back(p);
        } else if (!on && stroke.points.size() >= 2) {
          // Copied, not moved: the colour key and style are needed for the next stroke of this
          // part.
          drawing.strokes.push_back(stroke);
          stroke.points.clear();
        }
        previous = p;
      }
      if (stroke.points.size() >= 2) drawing.strokes.push_back(std::move(stroke));
    }
    if (!labels || visible == 0) continue;
    int textWidth = 0;
    std::vector<std::string_view> lines = Lines(item.labelText);
    for (std::string_view line : lines) textWidth = std::max(textWidth, metrics.TextWidth(line));
    // The anchor is the top left corner. Text 40 pixels wide at x = 100 gives a box from 100 to
    // 142, the right edge being outside.
    PageRect box{anchor.x, anchor.y, anchor.x + textWidth + 2,
                 anchor.y + metrics.LineHeight() * static_cast<int>(lines.size())};
    item.label = box;
    drawing.labels.push_back(AirspaceLabel{item.labelText, style.colourKey, box, index});
  }
  return drawing;
}

std::string AirspaceLayer::HitLabel(int x, int y) const {
  // Items without a drawn label have an unplaced box, which contains no point.
  for (const Item& item : items_) {
    if (item.label.Contains(x, y)) return item.record.InfoText();
  }
  return {};
}

}  // namespace kestra
