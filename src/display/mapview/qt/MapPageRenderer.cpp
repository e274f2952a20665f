/*
 * Drives the map engine from the view's paint and carries the engine's callbacks back to the view.
 * Each Draw passes on size, centre, range and options, refreshes the document adapter, then
 * renders and paints the image, so the adapter's copies are current when the engine reads them.
 * Clicks and fixes are accepted only inside drawnPage_, the area of the last successful drawing.
 * Callbacks are queued to the view's event loop rather than run in place.
 */
#include "display/mapview/qt/MapPageRenderer.h"

#include <QMenu>
#include <QMetaObject>
#include <cmath>

#include "core/Numbers.h"
#include "display/common/DisplayPage.h"
#include "navdb/NavDatabase.h"

namespace kestra {

MapPageRenderer::MapPageRenderer(QWidget& view, CKestraDoc& doc, const ColorTable& colours, const TickClock& clock)
    : view_(&view), doc_(doc), colours_(colours), clock_(clock), adapter_(doc), mapMask_(doc.Options().mapMask),
      metres_(doc.Options().altUnit == 1) {}

// The engine goes first because its threads use the adapter, the airspace finder and this object's
// callbacks.
MapPageRenderer::~MapPageRenderer() { engine_.reset(); }

bool MapPageRenderer::IsMapPage(int page) {
  return page == kPageMap || page == kPageMapHsi || page == kPageEfis || page == kPageNorthUp;
}

// Tried again at every drawing until the database is there. The engine is given pointers to
// members of this object, so they must outlive it.
bool MapPageRenderer::EnsureEngine() {
  if (engine_) return true;
  NavDatabase* database = doc_.Database();
  if (!database) return false;  // still loading
  MapSources sources;
  sources.document = &adapter_;
  sources.colours = &colours_;
  sources.baseMap = &database->BaseMap();
  sources.database = database;
  airspace_ = std::make_unique<AirspaceFinder>(database->BinarySet());
  sources.airspace = airspace_.get();
  sources.clock = &clock_;
  sources.metres = &metres_;
  engine_ = std::make_unique<MapEngine>(*this, sources);
  return true;
}

bool MapPageRenderer::Draw(QPainter& p, const PageGeometry& g, int page, int rangeNm, const GeoPoint& position,
                           double trackTrueDeg, bool approach) {
  // Cleared first, so after any early return below clicks no longer hit a map that is not on the
  // page.
  drawnPage_ = QRect();
  if (!IsMapPage(page) || g.width <= 0 || g.height <= 0 || !position.IsValid() || !EnsureEngine()) return false;
  mapMask_.store(doc_.Options().mapMask);
  metres_.store(doc_.Options().altUnit == 1);
  engine_->SetSize(g.width, g.height);
  engine_->SetCentre(g.centreX, g.centreY);
  engine_->SetCentreYAndRange(g.centreY, rangeNm);
  engine_->SetKeepClear(keepClear_);

  const bool known = trackTrueDeg != kNoAngle;
  // Whole degrees from 0 to 359: a track of 359.6 rounds to 360 and becomes 0.
  const int track = known ? static_cast<int>(PositiveModulo(RoundHalfAway(trackTrueDeg), 360.0)) % 360 : kNoRotation;
  const bool trackUp = page != kPageNorthUp && known;
  // North-up is fixed at 0; the other pages turn with the track, or get kNoRotation while it is
  // unknown. The track itself is still passed to Render separately.
  const int rotation = page == kPageNorthUp ? 0 : track;

  // A new frame's overlay starts without the track: it gets all of it at its first drawing.
  const uint64_t frame = engine_->CurrentFrameSerial();
  // Must come before Render, so that the track points asked for there start from the beginning for
  // a new frame.
  if (frame != lastFrame_) {
    adapter_.StartFrame();
    lastFrame_ = frame;
  }
  if (adapter_.TakeTrackReplaced()) engine_->Invalidate(false);

  IntPoint aircraft;
  // Bit 0 of "MapPref" takes the base map and the airspaces off the page during an approach.
  const bool mapOff = approach && (doc_.Options().mapPref & 1) != 0;
  adapter_.Refresh(approach);
  const std::shared_ptr<const QImage> image = engine_->Render(position, rotation, track, aircraft, trackUp, mapOff,
                                                              approach, doc_.RelativeAltitude());
  // Handed over here because Draw runs on the user-interface thread; kNoAngle means no frame has
  // found a variation yet.
  if (double variation = adapter_.MagVarDatabase(); variation != kNoAngle) doc_.SetMagVarDatabase(variation);
  if (!image) return false;
  p.drawImage(0, 0, *image);
  drawnPage_ = QRect(0, 0, image->width(), image->height());
  if (overMap_) overMap_(p, g, page, rangeNm, position, trackTrueDeg);
  return true;
}

void MapPageRenderer::Invalidate(bool full) {
  if (engine_) engine_->Invalidate(full);
}

bool MapPageRenderer::PageToGeo(int x, int y, GeoPoint& out) { return engine_ && engine_->PageToGeo(x, y, out); }

bool MapPageRenderer::HitTest(int x, int y) { return drawnPage_.contains(x, y) && engine_ && engine_->HitTest(x, y); }

bool MapPageRenderer::ShowContextMenu(QPoint at) {
  QWidget* view = view_.data();
  if (!view || !drawnPage_.contains(at)) return false;
  QMenu menu(view);
  QAction* create = menu.addAction("Create Fix");
  // Paints can run while the menu is open, so CreateFixAt checks the point again and uses the map
  // as last drawn by then. Closing the menu without a choice still returns true.
  if (menu.exec(view->mapToGlobal(at)) == create) CreateFixAt(at);
  return true;
}

bool MapPageRenderer::CreateFixAt(QPoint at) {
  GeoPoint position;
  if (!drawnPage_.contains(at) || !PageToGeo(at.x(), at.y(), position) || !position.IsValid()) return false;
  doc_.CreateFixAt(position);
  if (engine_) engine_->Invalidate(false);  // the new fix shows at the next drawing
  return true;
}

void MapPageRenderer::Invalidate() {
  // Only queue: this runs on the engine's request thread.
  if (QWidget* view = view_.data()) QMetaObject::invokeMethod(view, "update", Qt::QueuedConnection);
}

void MapPageRenderer::Tapped(const MapTap& tap) {
  // Called under the engine's frame lock: the tap is handled from the event loop, when the
  // lock is free again (its paints draw the map).
  QWidget* view = view_.data();
  if (!view) return;
  // Airspace taps end here even when no handler is set, and do not reach the general tap handler.
  if (const auto* airspace = std::get_if<AirspaceInfoTap>(&tap)) {
    if (airspaceInfo_)
      QMetaObject::invokeMethod(view, [handler = airspaceInfo_, text = airspace->text] { handler(text); },
                                Qt::QueuedConnection);
    return;
  }
  // Handler and tap are copied into the call, since the reference may be gone when it runs. With
  // the view as context, Qt drops the call if the view is destroyed first.
  if (tapped_) QMetaObject::invokeMethod(view, [handler = tapped_, tap] { handler(tap); }, Qt::QueuedConnection);
}

}  // namespace kestra
