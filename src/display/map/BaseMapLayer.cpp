/*
 * Draws one frame's base map into an indexed bitmap and prepares its labels as separate pictures.
 * Build picks the files, copies what it can from a seed layer and has DrawPart read each remaining
 * rectangle. The reading calls back into OnFeature and the label methods, which rely on the class
 * state BeginClass has just set and record shapes in raster_ for drawing at the end of the part.
 * Labels collect as offers over all parts and are placed only once every part is done.
 */
#include "display/map/BaseMapLayer.h"

#include <QFontMetrics>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/Geodesy.h"
#include "display/map/BaseMapMask.h"
#include "display/map/FramePixels.h"
#include "display/map/MapText.h"
#include "display/common/MapPalette.h"
#include "terrain/MapDetail.h"
#include "terrain/MapLabelText.h"
#include "terrain/ThinningSink.h"

namespace kestra {

namespace {
// Classes drawn as filled areas; OnFeature records the others as strokes with ClassPen's width.
bool IsFilled(int c) { return c == 1 || c == 4 || c == 5 || c == 8 || c == 9 || c == 10 || c == 14; }

// Class 4 gets the default here, but OnFeature replaces it for each shape with the ramp index of
// its elevation.
int FillIndex(int c) {
  switch (c) {
    case 5: return MapPalette::kPopulated;
    case 9:
    case 14: return MapPalette::kRampFirst;
    default: return MapPalette::kWater;
  }
}

struct Pen {
  int index;
  int width;
};

// Widths step up with the scale k in pixels per nautical mile: class 2 is 1 pixel wide at k = 5, 3
// at 8 and 5 at 11.
Pen ClassPen(int c, double k) {
  switch (c) {
    case 2: return {MapPalette::kRoad, k >= 11 ? 5 : k >= 7 ? 3 : 1};
    case 3: return {MapPalette::kRoad, 1};
    case 6: return {MapPalette::kRailroad, k >= 11 ? 2 : 1};
    case 7: return {MapPalette::kWater, k >= 11 ? 2 : 1};
    case 12: return {MapPalette::kPoliticalBoundary, 2};
    case 13: return {MapPalette::kPoliticalBoundary, k >= 7 ? 2 : 1};
    default: return {MapPalette::kWater, 1};
  }
}

// These classes skip both the mask and the scale test in DrawPass. EnableBit gives 0 for them, so
// without this they would never be drawn.
bool AlwaysDrawn(int c) { return c == 8 || c == 9 || c == 12 || c == 13 || c == 14; }
}  // namespace

// The projection, file set and cancel flag are held by reference and must outlive the layer. That
// includes a layer later used as a seed, since its projection is read again then.
BaseMapLayer::BaseMapLayer(const FrameProjection& projection, BaseMapSet& set, const std::atomic<bool>& cancel,
                           const QFont& labelFont, const QColor& labelColour, bool metres, WorkerPool* workers,
                           const QColor& labelHalo)
    : projection_(projection),
      set_(set),
      cancel_(cancel),
      labelFont_(labelFont),
      labelColour_(labelColour),
      labelHalo_(labelHalo),
      metres_(metres),
      labels_(set),
      workers_(workers) {}

namespace {
// Pixels of margin around a part read on its own: wider than any pen, so that lines cut at
// the part's area never reach into it.
constexpr int kPartMargin = 8;
}  // namespace

bool BaseMapLayer::Build(uint32_t mask, const BaseMapLayer* seed) {
  if (mask == 0 || Cancelled()) return false;
  mask_ = mask;
  const double k = projection_.PixelsPerNm();
  BaseMapSelection selection = set_.SelectFiles(projection_.AreaDeg(), k);
  if (!BaseMapSet::HasFiles(selection, 0) && !BaseMapSet::HasFiles(selection, 1)) return false;
  // Set before the seed is examined, because Compatible compares the terrain steps of both layers.
  // The bitmap must exist by then too, as SeedOverlap clips to its size.
  maxElevation_ = selection.maxElevation;
  ramp_ = std::make_unique<RampColour>(maxElevation_);
  bitmap_ = NewFramePixels(projection_.Width(), projection_.Height());
  if (bitmap_.isNull()) return false;
  const PixelRect whole{0, 0, bitmap_.width(), bitmap_.height()};
  const PixelRect overlap = seed && Compatible(*seed, mask) ? SeedOverlap(*seed) : PixelRect{};
  if (overlap.Empty()) {
    DrawPart(selection, whole, true, mask);
  } else {
    TakeFromSeed(*seed, overlap);
    // What the seed does not hold: the rows above and below it, the columns beside it.
    const PixelRect parts[] = {{0, 0, whole.x1, overlap.y0},
                               {0, overlap.y1, whole.x1, whole.y1},
                               {0, overlap.y0, overlap.x0, overlap.y1},
                               {overlap.x1, overlap.y0, whole.x1, overlap.y1}};
    // For an 800 x 600 frame with overlap x 0 to 692 and y 8 to 592, this draws rows 0 to 7, rows
    // 592 to 599 and columns 692 to 799; the left part is empty.
    for (const PixelRect& part : parts) {
      if (!part.Empty() && !Cancelled()) DrawPart(selection, part, false, mask);
    }
    seededShare_ = double(overlap.x1 - overlap.x0) * (overlap.y1 - overlap.y0) / (double(whole.x1) * whole.y1);
  }
  if (Cancelled()) return false;
  PlaceOffers();
  DrawLabels();
  return !Cancelled();
}

// The terrain step is compared, not the maximum elevation, so frames with different peaks in one
// step can still share pixels. Label colours need not match, because DrawLabels makes the pictures
// anew for each frame. The file set must be the same since offers carry its label identifiers.
bool BaseMapLayer::Compatible(const BaseMapLayer& seed, uint32_t mask) const {
  return !seed.bitmap_.isNull() && seed.mask_ == mask && projection_.SameGrid(seed.projection_) &&
         RampStep(seed.maxElevation_) == RampStep(maxElevation_) && seed.metres_ == metres_ &&
         seed.labelFont_ == labelFont_ && &seed.set_ == &set_;
}

BaseMapLayer::PixelRect BaseMapLayer::SeedOverlap(const BaseMapLayer& seed) const {
  // The seed's bitmap in this frame's pixels: seed pixel = this pixel + offset.
  const IntPoint offset = projection_.OffsetTo(seed.projection_);
  // With two 800 x 600 frames and an offset of (100, 0), this gives x -92 to 692 and y 8 to 592;
  // the next line clips the left edge to 0.
  PixelRect r{-offset.x + kPartMargin, -offset.y + kPartMargin, -offset.x + seed.bitmap_.width() - kPartMargin,
              -offset.y + seed.bitmap_.height() - kPartMargin};
  r = {std::max(r.x0, 0), std::max(r.y0, 0), std::min(r.x1, bitmap_.width()), std::min(r.y1, bitmap_.height())};
  // A sliver is not worth the extra reads of the parts around it.
  if (r.Empty() || double(r.x1 - r.x0) * (r.y1 - r.y0) < 0.2 * double(bitmap_.width()) * bitmap_.height()) return {};
  return r;
}

void BaseMapLayer::TakeFromSeed(const BaseMapLayer& seed, const PixelRect& overlap) {
  const IntPoint offset = projection_.OffsetTo(seed.projection_);
  const uchar* from = seed.bitmap_.constBits();
  uchar* to = bitmap_.bits();
  const qsizetype fromStride = seed.bitmap_.bytesPerLine(), toStride = bitmap_.bytesPerLine();
  for (int y = overlap.y0; y < overlap.y1; ++y) {
    // One byte per pixel, so x offsets are byte offsets: with offset 100, column 0 here comes from
    // column 100 of the seed. Rows are copied singly because the two strides may differ.
    // SeedOverlap keeps the range inside both bitmaps.
    std::memcpy(to + y * toStride + overlap.x0, from + (y + offset.y) * fromStride + overlap.x0 + offset.x,
                static_cast<size_t>(overlap.x1 - overlap.x0));
  }
  // Its labels whose features reach into this frame, first, as a whole build would have met
  // most of them first too; the parts read anew add the rest (an identifier is placed once).
  const MapArea& area = projection_.AreaDeg();
  for (const Offer& o : seed.offers_) {
    if (!BoundsMeet(area, float(o.bounds.west), float(o.bounds.east), float(o.bounds.south), float(o.bounds.north)))
      continue;
    Offer moved = o;
    // Only the pixel moves, the opposite way to the lookup above: seed column 150 becomes 50 with
    // offset 100. The bounds are in degrees and stay valid, so this layer can serve as a seed in
    // turn.
    moved.at = {o.at.x - offset.x, o.at.y - offset.y};
    offers_.push_back(std::move(moved));
  }
}

void BaseMapLayer::DrawPart(const BaseMapSelection& frameSelection, const PixelRect& part, bool whole,
                            uint32_t mask) {
  BaseMapSelection selection = frameSelection;
  if (!whole) {
    // The part's area with its margin; the frame's terrain step and detail stay.
    const GeoPoint nw = projection_.FrameToGeo(part.x0 - kPartMargin, part.y0 - kPartMargin);
    const GeoPoint se = projection_.FrameToGeo(part.x1 + kPartMargin, part.y1 + kPartMargin);
    selection.area = MapArea{nw.lon * kDegPerRad, se.lon * kDegPerRad, std::max(-90.0, se.lat * kDegPerRad),
                             std::min(90.0, nw.lat * kDegPerRad)};
    selection.smallArea = IsSmallArea(selection.area);
  }
  // DrawPass thins for this area, so it must be set before the passes run.
  readArea_ = selection.area;
  // Sized for the whole bitmap even when drawing a part, because points are recorded in frame
  // pixels; the part's rectangle is given only when the list is drawn.
  raster_ = RasterList(bitmap_.height());
  for (int pass = 0; pass < 2 && !Cancelled(); ++pass) {
    if (BaseMapSet::HasFiles(selection, pass)) DrawPass(selection, pass, mask);
  }
  if (!Cancelled()) {
    raster_.Draw(bitmap_.bits(), static_cast<int>(bitmap_.bytesPerLine()), part.x0, part.y0, part.x1, part.y1,
                 workers_);
  }
  raster_ = RasterList(0);
}

// Walks the pass's class list, whose order is the painting order. The boundaries entry is not a
// class but the place where outlines gathered so far are stroked, so the classes that supply them
// must come earlier in the list.
void BaseMapLayer::DrawPass(const BaseMapSelection& selection, int pass, uint32_t mask) {
  const double k = projection_.PixelsPerNm();
  for (const int* c = basemapmask::PassOrder(pass); *c != basemapmask::kEndOfPass; ++c) {
    if (Cancelled()) return;
    if (*c == basemapmask::kBoundaries) {
      DrawBoundaries();
      continue;
    }
    if (!AlwaysDrawn(*c)) {
      if (!(mask & basemapmask::EnableBit(*c))) continue;
      if (k < mapdetail::ScaleThresholds(*c)[mapdetail::kDraw]) continue;
    }
    BeginClass(*c, pass, mask);
    // Features pass through this sink on their way to OnFeature, which is why BeginClass has to
    // run first.
    ThinningSink thinning(readArea_, mapdetail::DetailLevel(*c, projection_.RangeNm()), *this);
    int labelFlags = 0;
    if (*c == 5) labelFlags = mapdetail::PointLabelFlags(5, k, (mask & basemapmask::LabelBit(5)) != 0);
    BaseMapSet::DrawClass(selection, pass, *c, thinning, labelFlags);
    Flush();
    rejected_ += thinning.Rejected();
  }
}

void BaseMapLayer::BeginClass(int c, int pass, uint32_t mask) {
  class_ = c;
  pass_ = pass;
  filled_ = IsFilled(c);
  const double k = projection_.PixelsPerNm();
  auto& t = mapdetail::ScaleThresholds(c);
  // Labels need both the class's label bit and enough scale, and the threshold differs between the
  // two passes.
  labelled_ = (mask & basemapmask::LabelBit(c)) && k >= t[pass == 0 ? mapdetail::kLabel1 : mapdetail::kLabel3];
  collectBoundaries_ = pass == 0 && (c == 10 || c == 4 || c == 1 || c == 5 || c == 14);
  if (filled_) {
    value_ = static_cast<uint8_t>(FillIndex(c));
  } else {
    const Pen pen = ClassPen(c, k);
    value_ = static_cast<uint8_t>(pen.index);
    lineWidth_ = pen.width;
  }
}

// Ends the current shape, so the first ring of the next class cannot join it even if record number
// and region happen to match.
void BaseMapLayer::Flush() { shapeOpen_ = false; }

void BaseMapLayer::OnFeature(const MapFeature& f) {
  const size_t n = f.values.size() / 2;
  if (n < 2) return;
  std::vector<IntPoint>& poly = points_;
  poly.resize(n);
  // Values come as longitude, latitude pairs, so the odd index is the latitude that Project takes
  // first.
  for (size_t i = 0; i < n; ++i) poly[i] = Project(f.values[2 * i + 1], f.values[2 * i]);
  if (filled_) {
    // Later parts join the open shape only for the same record in the same region. If the first
    // part was too short and returned above, the next one starts the shape itself.
    bool sameFeature = shapeOpen_ && f.part > 0 && f.recordIndex == shapeRecord_ && f.regionWest == shapeRegion_;
    if (!sameFeature) {
      // Elevation bands take the ramp index of their elevation (the grey (v, v, v) is v).
      raster_.BeginShape(class_ == 4 ? (*ramp_)(f.record.value).red : value_);
      shapeOpen_ = true;
      shapeRecord_ = f.recordIndex;
      shapeRegion_ = f.regionWest;
    }
    raster_.AddRing(poly);
    // Boundaries follow the outlines that carry the drawing flag.
    if (collectBoundaries_ && f.flag) boundaries_.push_back(poly);
  } else {
    raster_.AddStroke(poly, lineWidth_, value_);
  }
  // Tied to the first part, so that a feature of many parts offers its name once.
  if (labelled_ && f.hasLabel && f.part == 0) {
    IntPoint anchor;
    if (filled_) {
      // The centre of the whole feature's bounds, not of the outline read, so it does not shift
      // with the part being drawn.
      double lat = (f.record.south + f.record.north) / 2 * kRadPerDeg;
      double lon = (f.record.west + f.record.east) / 2 * kRadPerDeg;
      anchor = projection_.GeoToFrame(GeoPoint(lat, lon));
    } else {
      // The middle of the line: its middle vertex, or the middle of its middle segment.
      IntPoint a = poly[(n - 1) / 2], b = poly[n / 2];
      anchor = {(a.x + b.x) / 2, (a.y + b.y) / 2};
    }
    offers_.push_back({f.labelId, {}, anchor, MapArea{f.record.west, f.record.east, f.record.south, f.record.north}});
  }
}

void BaseMapLayer::OnElevationLabel(int elevationFt, double latDeg, double lonDeg) {
  if (!labelled_) return;
  IntPoint p = projection_.GeoToFrame(GeoPoint(latDeg * kRadPerDeg, lonDeg * kRadPerDeg));
  // Identifier 0 marks a spot height, which PlaceOffers handles by its text. The bounds shrink to
  // a single point.
  offers_.push_back({0, ElevationLabelText(elevationFt, metres_), p, MapArea{lonDeg, lonDeg, latDeg, latDeg}});
}

// Does not test labelled_: DrawPass has already put the label bit and scale into the flags it
// hands to the reading.
void BaseMapLayer::OnPointLabel(uint32_t labelId, double latDeg, double lonDeg) {
  IntPoint p = projection_.GeoToFrame(GeoPoint(latDeg * kRadPerDeg, lonDeg * kRadPerDeg));
  offers_.push_back({labelId, {}, p, MapArea{lonDeg, lonDeg, latDeg, latDeg}});
}

void BaseMapLayer::PlaceOffers() {
  QFontMetrics metrics(labelFont_);
  // Order decides which heights survive: those taken from the seed come first, and a height read
  // again by a new part is dropped when its box overlaps the earlier one.
  for (const Offer& o : offers_) {
    if (o.id != 0) {
      labels_.Offer(o.id, o.at.x, o.at.y);
      continue;
    }
    // A spot height that would overlap an earlier one is left out, so that a speckled
    // elevation model does not bury the map under its heights. Its box as DrawLabels draws
    // the text, centred on the anchor.
    const int w = metrics.horizontalAdvance(QString::fromLatin1(o.text.c_str()));
    // A text 30 wide with ascent 12 at (100, 50) gets a box starting at (85, 44).
    const QRect box(o.at.x - w / 2, o.at.y - metrics.ascent() / 2, w, metrics.height());
    if (std::any_of(spotHeights_.begin(), spotHeights_.end(), [&](const QRect& r) { return r.intersects(box); }))
      continue;
    spotHeights_.push_back(box);
    labels_.OfferText(o.text, o.at.x, o.at.y);
  }
}

void BaseMapLayer::DrawBoundaries() {
  if (boundaries_.empty()) return;
  // The same width rule as class 13 in ClassPen, so both kinds of boundary match.
  const int width = projection_.PixelsPerNm() >= 7 ? 2 : 1;
  for (const std::vector<IntPoint>& p : boundaries_) raster_.AddStroke(p, width, MapPalette::kPoliticalBoundary, true);
  // Emptied so that the next part strokes only its own outlines.
  boundaries_.clear();
}

void BaseMapLayer::DrawLabels() {
  pictures_.clear();
  for (const PlacedMapLabel& label : labels_.Labels()) {
    pictures_.push_back({{label.x, label.y}, LabelPicture::Text(MapText(label.text), labelFont_, labelColour_, labelHalo_),
                         label.text, label.spotHeight});
  }
}

}  // namespace kestra
