#pragma once
#include <QPainter>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QWidget>
#include <functional>
#include <memory>

#include "display/map/MapCallbacks.h"
#include "display/map/MapEngine.h"
#include "display/common/ColorTable.h"
#include "display/common/DisplayFonts.h"
#include "display/common/PageGeometry.h"
#include "display/mapview/qt/MapDocumentAdapter.h"
#include "nav/CKestraDoc.h"
#include "platform/Clock.h"

namespace kestra {

// The moving map of the map pages ("Map", "Map+HSI", "EFIS", "North-Up"): owns the map engine
// (made once the navigation data is loaded), hands it the page's size, centre, range and
// rotation at every drawing and copies the page it renders into the view's surface. The
// engine's threads are stopped and joined when the renderer goes.
class MapPageRenderer : public MapCallbacks {
 public:
  MapPageRenderer(QWidget& view, CKestraDoc& doc, const ColorTable& colours, const TickClock& clock);
  ~MapPageRenderer() override;
  MapPageRenderer(const MapPageRenderer&) = delete;
  MapPageRenderer& operator=(const MapPageRenderer&) = delete;

  static bool IsMapPage(int page);

  // Draws the map of `page` into `p` (the whole page area of `g`). `trackTrueDeg` is the true
  // track for the track-up pages, kNoAngle unknown. `approach`: the approach guidance as the
  // last tick found it (asking the document may open a message box, never done in a paint).
  // False when there is nothing to show yet (no data, no position, first frame still
  // building): the caller draws the plain page.
  bool Draw(QPainter& p, const PageGeometry& g, int page, int rangeNm, const GeoPoint& position,
            double trackTrueDeg, bool approach);
  // What is drawn over the map right after it and under the page's instruments (the traffic),
  // with the map's own geometry, page, range, centre and true track.
  using OverMap = std::function<void(QPainter&, const PageGeometry&, int page, int rangeNm, const GeoPoint& position,
                                     double trackTrueDeg)>;
  void SetOverMap(OverMap draw) { overMap_ = std::move(draw); }

  // What the page draws over the map (its boxes, the instruments' numerals, the aircraft), in
  // page pixels: the map's labels keep clear of it.
  void KeepClear(std::vector<PixelRect> boxes) { keepClear_ = std::move(boxes); }

  // After a colour-scheme or font change: the next frame is rebuilt with fresh label fonts.
  void Invalidate(bool full);
  // The position under a page pixel of the last drawing.
  bool PageToGeo(int x, int y, GeoPoint& out);
  // A click on the map last drawn: true when a label took it. A tapped airspace label's
  // information text goes to the airspace-info handler, after the click has been handled.
  bool HitTest(int x, int y);
  void SetAirspaceInfoHandler(std::function<void(const std::string&)> handler) {
    airspaceInfo_ = std::move(handler);
  }
  // The map's context menu ("Create Fix") at a page point of the map last drawn; false when
  // the point is not on it.
  bool ShowContextMenu(QPoint at);
  // "Create Fix": a user fix at the position under the page point; false when the point is
  // not on the map last drawn.
  bool CreateFixAt(QPoint at);

  // Where a navaid or runway label the engine reports as tapped goes.
  void SetTapHandler(std::function<void(const MapTap&)> handler) { tapped_ = std::move(handler); }

  MapEngine* Engine() { return engine_.get(); }
  MapDocumentAdapter& Document() { return adapter_; }

 private:
  // MapCallbacks (Invalidate comes from the engine's request thread).
  void Invalidate() override;
  void Tapped(const MapTap& tap) override;
  int MapMask() const override { return mapMask_; }

  bool EnsureEngine();

  QPointer<QWidget> view_;
  CKestraDoc& doc_;
  const ColorTable& colours_;
  const TickClock& clock_;
  MapDocumentAdapter adapter_;
  std::atomic<int> mapMask_;
  std::atomic<bool> metres_;
  uint64_t lastFrame_ = 0;  // the engine's serial of the frame last drawn
  QRect drawnPage_;  // the page area of the last drawing that showed the map, else empty
  std::vector<PixelRect> keepClear_;
  std::function<void(const MapTap&)> tapped_;
  std::unique_ptr<AirspaceFinder> airspace_;
  std::function<void(const std::string&)> airspaceInfo_;
  OverMap overMap_;
  std::unique_ptr<MapEngine> engine_;  // last member: its threads go first
};

}  // namespace kestra
