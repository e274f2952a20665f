#pragma once
#include <QImage>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "display/map/BaseMapLayer.h"
#include "display/map/FrameProjection.h"
#include "display/map/FrameRequest.h"
#include "display/map/MapOverlay.h"
#include "display/map/MapPageLabels.h"
#include "display/map/labels/LabelPlacer.h"
#include "display/map/MapSources.h"
#include "display/map/MapStyle.h"
#include "display/map/PageCorners.h"
#include "navdb/airspace/AirspaceAltitudeFilter.h"
#include "navdb/airspace/AirspaceLayer.h"
#include "platform/Event.h"
#include "terrain/TerrainPalettes.h"

namespace kestra {

// What a page rendering is asked for.
struct RenderArgs {
  GeoPoint position;
  int rotationDeg = 0;  // 0 north-up, the track for track-up, kNoRotation without a track
  int trackDeg = kNoRotation;
  PageFrame page;
  bool forceRedraw = false;
  bool trackUp = false;
  bool mapOff = false;
  int altitudeFt = kNoAltitude;  // for relative terrain colours; kNoAltitude: absolute
  // For the airspace altitude filter: the current altitude, else the last one known;
  // kNoAltitude when none ever was (no filtering).
  int airspaceAltitudeFt = kNoAltitude;
  // What the pages draw over the map (boxes, the airport diagram, the DME labels): the map's
  // labels keep clear of it. Page pixels.
  std::vector<PixelRect> keepClear;
};

// One map frame: a geographic rectangle a little larger than the page, with its base-map
// bitmap, airspace layer and overlay, built in stages on the engine's render thread and
// rendered into pages on the user-interface thread.
class MapFrame {
 public:
  MapFrame(const GeoPoint& centre, const MapArea& areaDeg, int centreY, int rangeNm, const MapSources& sources);
  ~MapFrame();
  MapFrame(const MapFrame&) = delete;
  MapFrame& operator=(const MapFrame&) = delete;

  // Render thread: the stages. `stageDone(1)` once the overlay exists (the frame can be
  // shown), `stageDone(2)` after each later stage.
  void Build(int mapMask2, int pageWidth, const std::function<void(int)>& stageDone);
  void Cancel() { cancel_.store(true); }
  // The page width the frame is made for (the airspace outlines are thinned for it).
  void SetPageWidth(int width) { pageWidth_ = width; }
  int PageWidth() const { return pageWidth_; }
  bool Cancelled() const { return cancel_.load(); }
  bool Complete() const { return complete_.load(std::memory_order_acquire); }
  bool HasBaseMap() const { return baseMapReady_.load(std::memory_order_acquire); }

  // User-interface thread, under the engine's frame lock: the page as RGB, or null for an
  // empty page size. `outFlags` gets the coverage flags.
  const QImage* Render(const RenderArgs& args, IntPoint& outPagePoint, int& outFlags);
  int LastCoverage() const { return lastCoverage_.load(); }

  const FrameProjection& Projection() const { return projection_; }
  FrameProjection& Projection() { return projection_; }
  MapOverlay* Overlay() { return overlay_.get(); }
  // User-interface thread: the information text of the airspace label under a page pixel
  // (empty for none), the number of airspaces the frame holds, and what the last page
  // rendering drew of them.
  std::string AirspaceInfoAt(int x, int y) const;
  size_t AirspaceCount() const { return airspaceReady_.load(std::memory_order_acquire) ? airspace_.Count() : 0; }
  const AirspaceDrawing& LastAirspaceDrawing() const { return lastAirspace_; }
  const BaseMapLayer* BaseMap() const { return HasBaseMap() ? baseMap_.get() : nullptr; }
  // Every label the last page rendering drew: text, kind and box in page pixels.
  const std::vector<DrawnMapLabel>& LastLabels() const { return lastLabels_; }
  const Palette& LastPalette() const { return lastPalette_; }
  Tick CreatedAt() const { return created_; }

  // Request thread, under the engine's frame lock: the frame shown before this one, whose base
  // map the page shows scaled to this frame until this one's own is drawn (or the build ends
  // without one). A frame that itself shows a stand-in passes that one on.
  void TakeStandInFrom(const std::shared_ptr<const MapFrame>& previous);
  void DropStandIn() { standIn_.reset(); }
  // Request thread, before the build: an earlier frame whose base map this one may take its
  // shared pixels and labels from (BaseMapLayer::Build); kept only until the build has used it.
  void SeedFrom(const std::shared_ptr<const MapFrame>& previous);
  bool HasStandIn() const { return standIn_ != nullptr; }

 private:
  const Palette& PaletteFor(int altitudeFt);
  void BuildAirspace(int pageWidth);
  void DrawAirspace(QPainter& painter, const PageFrame& page, bool withoutBaseMap, int altitudeFt,
                    MapPageLabels& labels);
  // Copies the stand-in's base map and names into the page along this frame's corners;
  // false when there is none to show.
  bool DrawStandIn(const PageCorners& corners, const PageFrame& page);
  // Hands the names and spot heights of `layer` (drawn for the frame of `from`) to `labels`.
  void AddBaseMapLabels(const BaseMapLayer& layer, const FrameProjection& from, const PageFrame& page,
                        MapPageLabels& labels) const;

  MapSources sources_;
  const TickClock& clock_;
  FrameProjection projection_;
  MapStyle style_;
  Tick created_;
  int pageWidth_ = 0;
  std::atomic<bool> cancel_{false};
  std::atomic<bool> complete_{false};
  std::atomic<bool> baseMapReady_{false};
  Event built_{Event::Mode::kManualReset, true};

  std::unique_ptr<BaseMapLayer> baseMap_;
  AirspaceLayer airspace_;
  std::atomic<bool> airspaceReady_{false};
  AirspaceDrawing lastAirspace_;
  std::vector<DrawnMapLabel> lastLabels_;
  LabelPlacer ownPlacer_;  // when the sources share none
  std::unique_ptr<MapOverlay> overlay_;
  std::shared_ptr<const MapFrame> standIn_;
  std::shared_ptr<const MapFrame> seed_;

  Palette absolute_{};
  std::optional<TerrainPalettes> terrain_;
  Palette lastPalette_{};

  // The page cache.
  bool cached_ = false;
  Tick expiry_ = 0;
  PageFrame cachedPage_;
  IntPoint cachedPoint_;
  int cachedFlags_ = 0;
  std::atomic<int> lastCoverage_{0};
  QImage page_;
};

}  // namespace kestra
