/*
 * Holds one stretch of map that is built once in the background and painted onto the page as often
 * as needed. Build, on the render thread, adds overlay, navaids, airspace, base map and obstacles
 * in turn and reports stages in between; Render, called under the engine's frame lock, shows what
 * is ready so far. SeedFrom lends an earlier base map to the build and must come before it, while
 * TakeStandInFrom lends one to the painting until this frame has its own.
 */
#include "display/map/MapFrame.h"

#include <QPainter>
#include <algorithm>
#include <cstdint>

#include "display/map/AirspacePainter.h"
#include "display/common/qt/HaloText.h"
#include "display/map/BaseMapMask.h"
#include "display/map/labels/LabelCandidates.h"

namespace kestra {

namespace {
Palette ToPalette(const MapPalette& p) {
  Palette out{};
  for (size_t i = 0; i < out.size(); ++i) out[i] = {p[i].blue, p[i].green, p[i].red, 0};
  return out;
}
Rgb ToRgb(const RgbColor& c) { return {c.red, c.green, c.blue}; }
// The page's 32-bit pixel for each palette index.
void ToPixels(const Palette& palette, uint32_t (&lut)[256]) {
  for (int i = 0; i < 256; ++i) {
    // The top byte makes the pixel opaque: red 0x12, green 0x34 and blue 0x56 give 0xFF123456.
    lut[i] = 0xFF000000u | uint32_t(palette[i].red) << 16 | uint32_t(palette[i].green) << 8 | palette[i].blue;
  }
}

// The frame's projection as the airspace layer asks for it.
class AirspaceFrameProjection : public AirspaceProjection {
 public:
  explicit AirspaceFrameProjection(const FrameProjection& projection) : projection_(projection) {}
  IntPoint GeoToFrame(const GeoPoint& position) const override { return projection_.GeoToFrame(position); }
  IntPoint FrameToPage(double fx, double fy) const override { return projection_.FrameToPage(fx, fy); }

 private:
  // Refers to the frame's projection without owning it, so an adapter must not outlive the frame.
  const FrameProjection& projection_;
};
}  // namespace

MapFrame::MapFrame(const GeoPoint& centre, const MapArea& areaDeg, int centreY, int rangeNm, const MapSources& sources)
    : sources_(sources),
      clock_(sources.clock ? *sources.clock : ProcessClock()),
      projection_(centre, areaDeg, centreY, rangeNm),
      style_(sources.colours ? MapStyle::From(*sources.colours, sources.normalFont, sources.statusFont)
                             : MapStyle::From(ColorTable(), sources.normalFont, sources.statusFont)),
      created_(clock_.Now()) {
  absolute_ = ToPalette(style_.palette);
  lastPalette_ = absolute_;
}

MapFrame::~MapFrame() {
  // A build still running reads this frame: it ends at its next cancel check.
  Cancel();
  built_.Wait();
}

void MapFrame::Build(int mapMask2, int pageWidth, const std::function<void(int)>& stageDone) {
  // The destructor waits on built_, so it is set again at the bottom whether the stages ran or
  // were skipped by a cancel.
  built_.Reset();
  if (!Cancelled() && sources_.document) {
    overlay_ = std::make_unique<MapOverlay>(projection_, *sources_.document, style_);
    overlay_->UsePictureCache(sources_.labelPictures.get());
    // The engine may show the frame from here on, so overlay_ must exist before the stage is
    // reported: Render tests the pointer itself, not a flag.
    stageDone(1);
  }
  if (!Cancelled() && overlay_) {
    overlay_->CollectNavaids(sources_.database, cancel_);
    BuildAirspace(pageWidth);
    stageDone(2);
  }
  if (!Cancelled() && sources_.baseMap) {
    const RgbQuad& labelColour = absolute_[MapPalette::kTopoLabel];
    const QColor colour(labelColour.red, labelColour.green, labelColour.blue);
    auto layer = std::make_unique<BaseMapLayer>(projection_, *sources_.baseMap, cancel_, style_.labelFont, colour,
                                                sources_.metres && sources_.metres->load(), sources_.workers.get(),
                                                HaloColour(colour, style_.background));
    bool drawn = layer->Build(basemapmask::FromMapMask2(static_cast<uint32_t>(mapMask2)),
                              seed_ ? seed_->BaseMap() : nullptr);
    // The earlier frame is let go once its map has been read; otherwise its memory would be held
    // as long as this frame lives.
    seed_.reset();
    baseMap_ = std::move(layer);
    // The layer is in place before the release store, so a thread that reads the flag with acquire
    // order also sees the finished layer.
    if (drawn) baseMapReady_.store(true, std::memory_order_release);
    stageDone(2);
  }
  if (!Cancelled() && overlay_) {
    overlay_->CollectObstacles(sources_.database);
    // Set before the stage is reported, because StageDone lets a complete frame take over even
    // without a base map.
    complete_.store(true, std::memory_order_release);
    stageDone(2);
  }
  built_.Set();
}

void MapFrame::BuildAirspace(int pageWidth) {
  if (sources_.airspace) {
    const AirspaceLayer::Frame frame{projection_.AreaDeg(), projection_.RangeNm(), pageWidth};
    airspace_.Build(*sources_.airspace, AirspaceFrameProjection(projection_), frame, &cancel_);
  }
  airspaceReady_.store(true, std::memory_order_release);
}

void MapFrame::DrawAirspace(QPainter& painter, const PageFrame& page, bool withoutBaseMap, int altitudeFt,
                            MapPageLabels& labels) {
  lastAirspace_ = AirspaceDrawing();
  if (!airspaceReady_.load(std::memory_order_acquire)) return;
  AirspaceAltitudeFilter filter(sources_.document ? sources_.document->Options().intelliBdryAlt : 0);
  filter.Update(altitudeFt);
  const AirspaceLayer::Page target{page.width, page.height, projection_.RangeNm(), withoutBaseMap};
  lastAirspace_ = airspace_.Draw(AirspaceFrameProjection(projection_), target, filter, QtLabelMetrics(style_.normalFont));
  PaintAirspaceStrokes(painter, lastAirspace_, style_);
  for (const AirspaceLabel& label : lastAirspace_.labels) {
    LabelRequest r;
    r.id = "airspace:" + std::to_string(label.item) + ":" + label.text;
    r.kind = LabelKind::kAirspace;
    // For a box 60 wide and 14 high the candidates are (0, 0), (-60, 0), (0, -14) and (-60, -14),
    // which put each of its corners on the anchor in turn.
    r.anchor = {label.box.left, label.box.top};
    r.width = label.box.right - label.box.left;
    r.height = label.box.bottom - label.box.top;
    // At the outline's point, else round it.
    r.candidates = {{0, 0}, {-r.width, 0}, {0, -r.height}, {-r.width, -r.height}};
    // Points into lastAirspace_, which must stay unchanged until Render has placed and drawn the
    // labels.
    const AirspaceLabel* shown = &label;
    const size_t item = label.item;
    labels.Add(std::move(r), label.text,
               [this, shown](QPainter& p, QPoint at) {
                 PaintAirspaceLabel(p, *shown, lastAirspace_.labelBackgroundKey, style_, at);
               },
               [this, item](const PixelRect* box) {
                 // Tells the layer where the label went, as AirspaceInfoAt searches that layer; a
                 // null box becomes an empty rectangle.
                 airspace_.MoveLabel(item, box ? PageRect{box->left, box->top, box->right, box->bottom} : PageRect());
               });
  }
}

std::string MapFrame::AirspaceInfoAt(int x, int y) const {
  return airspaceReady_.load(std::memory_order_acquire) ? airspace_.HitLabel(x, y) : std::string();
}

const Palette& MapFrame::PaletteFor(int altitudeFt) {
  if (!HasBaseMap()) return absolute_;
  // Made at the first rendering with a base map, as the highest elevation comes from the built
  // layer, and then kept for later altitudes.
  if (!terrain_) {
    terrain_.emplace(absolute_, baseMap_->MaxElevation(), ToRgb(style_.palette[MapPalette::kTopoWarning]),
                     ToRgb(style_.palette[MapPalette::kTopoDanger]));
  }
  return terrain_->GetTerrainPalette(altitudeFt, true);
}

void MapFrame::SeedFrom(const std::shared_ptr<const MapFrame>& previous) {
  if (previous && previous.get() != this && previous->HasBaseMap()) seed_ = previous;
}

void MapFrame::TakeStandInFrom(const std::shared_ptr<const MapFrame>& previous) {
  if (!previous || previous.get() == this) return;
  // A frame without its own map passes on the one it borrowed: if B replaced A, and C replaces B
  // before B's map is drawn, C borrows A's. Quick range changes thus still show a map.
  standIn_ = previous->HasBaseMap() ? previous : previous->standIn_;
}

bool MapFrame::DrawStandIn(const PageCorners& corners, const PageFrame& page) {
  // A build that ended without a base map shows none ("NO TOPO"), not the old one.
  if (!standIn_ || Complete()) return false;
  const BaseMapLayer* layer = standIn_->BaseMap();
  if (!layer) return false;
  // The page's corners on the stand-in's bitmap, through their positions: its scale, and the
  // latitude its east-west scale is taken at, may differ from this frame's.
  const FrameProjection& there = standIn_->Projection();
  PageCorners mapped;
  for (size_t i = 0; i < corners.corner.size(); ++i) {
    mapped.corner[i] = there.GeoToFrame(projection_.FrameToGeo(corners.corner[i].x, corners.corner[i].y));
  }
  uint32_t lut[256];
  ToPixels(standIn_->LastPalette(), lut);
  const QImage& src = layer->Bitmap();
  RotateCopy(src.constBits(), src.width(), src.height(), static_cast<int>(src.bytesPerLine()),
             reinterpret_cast<uint32_t*>(page_.bits()), page.width, page.height,
             static_cast<int>(page_.bytesPerLine() / 4), mapped, lut, &lut[MapPalette::kBackground],
             sources_.workers.get());
  return true;
}

void MapFrame::AddBaseMapLabels(const BaseMapLayer& layer, const FrameProjection& from, const PageFrame& page,
                                MapPageLabels& labels) const {
  // Names and spot heights are copied upright at their places, whatever the page's turn.
  for (const BaseMapLayer::PlacedPicture& label : layer.LabelPictures()) {
    const IntPoint at = &from == &projection_ ? projection_.FrameToPage(label.frame.x, label.frame.y)
                                              : projection_.GeoToPage(from.FrameToGeo(label.frame.x, label.frame.y));
    // The margin keeps labels whose point is off the page but whose text may reach into it: on a
    // page 800 wide, x 1000 stays and 1001 is skipped.
    if (at.x < -200 || at.y < -50 || at.x > page.width + 200 || at.y > page.height + 50) continue;
    LabelRequest r;
    r.kind = label.spotHeight ? LabelKind::kSpotHeight : LabelKind::kPlace;
    // A name is placed once per layer; a height by where it stands.
    if (label.spotHeight) {
      // Radians times 20000, rounded, step by about 0.17 NM of latitude: 0.84 becomes 16800. Small
      // differences between frames thus seldom change the id, while equal heights at different
      // places stay apart.
      const GeoPoint g = from.FrameToGeo(label.frame.x, label.frame.y);
      r.id = "spot:" + label.text + "@" + std::to_string(std::lround(g.lat * 2e4)) + "," +
             std::to_string(std::lround(g.lon * 2e4));
    } else {
      r.id = "place:" + label.text;
    }
    r.anchor = at;
    r.width = label.picture.text.width();
    r.height = label.picture.text.height();
    r.candidates = AroundPoint(r.width, r.height);
    const LabelPicture* picture = &label.picture;
    labels.Add(std::move(r), label.text, [picture](QPainter& p, QPoint topLeft) { picture->DrawAt(p, topLeft); });
  }
}

const QImage* MapFrame::Render(const RenderArgs& a, IntPoint& outPoint, int& outFlags) {
  const PageFrame& page = a.page;
  if (page.width <= 0 || page.height <= 0) return nullptr;
  const Tick now = clock_.Now();
  const bool samePage = cachedPage_.width == page.width && cachedPage_.height == page.height &&
                        cachedPage_.centreX == page.centreX && cachedPage_.centreY == page.centreY;
  if (cached_ && samePage && (a.forceRedraw || static_cast<int32_t>(now - expiry_) < 0)) {
    outPoint = cachedPoint_;
    outFlags = cachedFlags_;
    return &page_;
  }
  const Palette& palette = PaletteFor(a.altitudeFt);
  lastPalette_ = palette;

  const IntPoint aircraft = projection_.GeoToFrame(a.position);
  const bool rotate = a.rotationDeg != 0 && a.rotationDeg != kNoRotation;
  const PageCorners corners = PageCorners::Compute(aircraft, page, rotate ? a.rotationDeg : 0);
  const int flags = corners.Coverage(projection_.Width(), projection_.Height());
  // Must come before the conversions to page pixels below, or the aircraft, airspaces and labels
  // would be put where the previous mapping had them.
  projection_.SetPageMapping(corners.Mapping(page));

  // The palette applies only here, so relative terrain colours need no redraw.
  if (page_.width() != page.width || page_.height() != page.height) {
    page_ = QImage(page.width, page.height, QImage::Format_RGB32);
  }
  uint32_t lut[256];
  ToPixels(palette, lut);
  bool withoutBaseMap = true;
  bool standIn = false;
  if (!a.mapOff && HasBaseMap()) {
    // The copy fills what lies beyond the frame with the background itself.
    const QImage& src = baseMap_->Bitmap();
    RotateCopy(src.constBits(), src.width(), src.height(), static_cast<int>(src.bytesPerLine()),
               reinterpret_cast<uint32_t*>(page_.bits()), page.width, page.height,
               static_cast<int>(page_.bytesPerLine() / 4), corners, lut, &lut[MapPalette::kBackground],
               sources_.workers.get());
    withoutBaseMap = false;
  } else if (!a.mapOff && DrawStandIn(corners, page)) {
    standIn = true;
  } else {
    // Filled here rather than by QImage::fill, which hands large images to worker threads.
    std::fill_n(reinterpret_cast<uint32_t*>(page_.bits()), page_.sizeInBytes() / 4, lut[MapPalette::kBackground]);
  }
  outPoint = projection_.GeoToPage(a.position);
  // The grid cross through the aircraft.
  const uint32_t grid = lut[MapPalette::kGrid];
  // The cross is written into the pixels before the painter opens, so what is painted later lies
  // over it. The range checks keep the writes inside the image when the aircraft is off the page.
  if (outPoint.y >= 0 && outPoint.y < page.height) {
    auto* row = reinterpret_cast<uint32_t*>(page_.scanLine(outPoint.y));
    std::fill_n(row, page.width, grid);
  }
  if (outPoint.x >= 0 && outPoint.x < page.width) {
    for (int y = 0; y < page.height; ++y) reinterpret_cast<uint32_t*>(page_.scanLine(y))[outPoint.x] = grid;
  }

  QPainter p(&page_);
  // Lines, outlines and texts are anti-aliased over the palette's pixels.
  p.setRenderHint(QPainter::Antialiasing, true);
  // Labels are gathered from the layers first, then placed and drawn together at the end, on top
  // of the lines.
  MapPageLabels labels;
  for (const PixelRect& box : a.keepClear) labels.KeepClear(box);
  const bool incomplete = !Complete();
  if (incomplete || withoutBaseMap) {
    // Loading outranks the other two: it shows while the build is incomplete, even with the map
    // off or the base map already drawn.
    const char* status = incomplete ? "LOADING..." : a.mapOff ? "MAP OFF" : "NO TOPO";
    const QString text = QString::fromLatin1(status);
    const QColor background = withoutBaseMap ? style_.background : style_.land;
    DrawHaloText(p, QPointF(4, 2), style_.statusFont, text, style_.grid, HaloColour(style_.grid, background));
    const QFontMetrics metrics(style_.statusFont);
    // The text starts at (4, 2), so one 70 wide and 15 high reserves 80 by 19, leaving 6 pixels to
    // its right and 2 below.
    labels.KeepClear({0, 0, metrics.horizontalAdvance(text) + 10, metrics.height() + 4});
  }
  const bool plain = withoutBaseMap || incomplete;
  if (!a.mapOff) DrawAirspace(p, page, plain, a.airspaceAltitudeFt, labels);
  if (overlay_) overlay_->Draw(p, QSize(page.width, page.height), plain, labels);
  if (!withoutBaseMap) AddBaseMapLabels(*baseMap_, projection_, page, labels);
  if (standIn) AddBaseMapLabels(*standIn_->BaseMap(), standIn_->Projection(), page, labels);
  LabelPlacer& placer = sources_.labelPlacer ? *sources_.labelPlacer : ownPlacer_;
  labels.PlaceAndDraw(placer, p, page.width, page.height, projection_.RangeNm());
  lastLabels_ = labels.Drawn();
  p.end();

  cached_ = true;
  cachedPage_ = page;
  // A page drawn at tick 1000 expires at 1100, where the difference tested at the top reaches 0;
  // taken as signed, it stays right when the counter wraps.
  expiry_ = now + 100;
  cachedPoint_ = outPoint;
  cachedFlags_ = flags;
  // StageDone reads this on the request thread to see whether the frame on screen still covers the
  // page.
  lastCoverage_.store(flags);
  outFlags = flags;
  return &page_;
}

}  // namespace kestra
