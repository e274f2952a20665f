/*
 * Turns the page's drawing calls into frame requests and carries them through two threads. Render,
 * on the user-interface thread, paints the current frame and posts a request when another is
 * needed. The request thread decides in HandleRequest whether to build, hands the frame over
 * through toBuild_ and, on stage signals, lets StageDone choose the frame to show; the render
 * thread builds it. frameLock_ guards the frame on screen, requestLock_ the waiting request and
 * handLock_ the handover, while handed_ belongs to the request thread alone.
 */
#include "display/map/MapEngine.h"

#include "display/map/labels/LabelPlacer.h"

#include "display/map/FrameArea.h"
#include "display/map/LabelPictureCache.h"
#include "display/map/WorkerPool.h"

namespace kestra {

MapEngine::MapEngine(MapCallbacks& callbacks, const MapSources& sources) : callbacks_(callbacks), sources_(sources) {
  if (!sources_.labelPictures) sources_.labelPictures = std::make_shared<LabelPictureCache>();
  if (!sources_.labelPlacer) sources_.labelPlacer = std::make_shared<LabelPlacer>();
  if (!sources_.workers) sources_.workers = std::make_shared<WorkerPool>(WorkerPool::ThreadsForThisProcess());
  // The threads start last: HandleRequest passes sources_ to new frames without a lock, so its
  // defaults must be in place by then.
  requestThread_ = std::thread([this] { RequestLoop(); });
  renderThread_ = std::thread([this] { RenderLoop(); });
}

MapEngine::~MapEngine() {
  // The request thread cancels a build in progress on its way out, so the joins need not wait for
  // a whole frame.
  signals_.Set(EngineSignals::kQuit);
  requestThread_.join();
  renderThread_.join();
  MutexLock lock(frameLock_);
  current_.reset();
}

void MapEngine::SetCentre(int cx, int cy) {
  page_.centreX = cx;
  page_.centreY = cy;
}

void MapEngine::SetSize(int w, int h) {
  if (w <= 0 || h <= 0) return;
  page_.width = w;
  page_.height = h;
}

void MapEngine::SetCentreYAndRange(int cy, int rangeNm) {
  bool changed = cy != page_.centreY || rangeNm != rangeNm_;
  page_.centreY = cy;
  rangeNm_ = rangeNm > 0 ? rangeNm : 1;
  if (changed) Invalidate(false);
}

void MapEngine::Invalidate(bool full) {
  // 1 asks for a frame that may borrow from the old one, 2 for one drawn anew. A weaker call never
  // lowers it: Invalidate(false) after Invalidate(true) leaves 2.
  if (full) force_ = 2;
  else if (force_ < 1) force_ = 1;
}

std::shared_ptr<const QImage> MapEngine::Render(const GeoPoint& position, int rotationDeg, int trackDeg, IntPoint& outPagePoint,
                                bool trackUp, bool mapOff, bool approachActive, int altitudeFt) {
  if (!position.IsValid() || page_.width <= 0 || page_.height <= 0) return nullptr;
  std::shared_ptr<const QImage> image;
  int flags = 0;
  bool haveFrame = false;
  {
    MutexLock lock(frameLock_);
    if (current_) {
      haveFrame = true;
      RenderArgs args;
      args.position = position;
      args.rotationDeg = rotationDeg;
      args.trackDeg = trackDeg;
      args.page = page_;
      args.forceRedraw = force_ != 0;
      args.trackUp = trackUp;
      args.mapOff = mapOff;
      args.altitudeFt = altitudeFt;
      args.keepClear = keepClear_;
      if (sources_.document) {
        int now = sources_.document->Altitude();
        // While the altitude is unknown, the last known one goes on choosing the airspaces to
        // draw.
        if (now != kNoAltitude) lastKnownAltitude_ = now;
      }
      args.airspaceAltitudeFt = lastKnownAltitude_;
      // The page keeps its frame alive: StageDone may drop the engine's reference meanwhile.
      if (const QImage* page = current_->Render(args, outPagePoint, flags)) {
        image = std::shared_ptr<const QImage>(current_, page);
      }
    }
  }
  if (!haveFrame || force_ != 0 || (flags & (kCoverNearEdge | kCoverOutside))) {
    FrameRequest r;
    r.position = position;
    r.rotationDeg = rotationDeg;
    r.trackDeg = trackDeg;
    r.force = force_;
    r.centreY = page_.centreY;
    r.rangeNm = rangeNm_;
    r.coverage = flags;
    r.approach = approachActive;
    r.page = page_;
    {
      MutexLock lock(requestLock_);
      pending_ = r;
    }
    force_ = 0;
    signals_.Set(EngineSignals::kRequest);
  }
  return image;
}

bool MapEngine::HitTest(int x, int y) {
  MutexLock lock(frameLock_);
  if (!current_) return false;
  // The overlay is asked first, so its label wins over an airspace's at the same point. Callbacks
  // run with frameLock_ held and must not call back into methods that take it.
  if (MapOverlay* overlay = current_->Overlay(); overlay && overlay->HitTest(x, y, callbacks_)) return true;
  std::string info = current_->AirspaceInfoAt(x, y);
  if (info.empty()) return false;
  callbacks_.Tapped(AirspaceInfoTap{std::move(info)});
  return true;
}

uint64_t MapEngine::CurrentFrameSerial() {
  MutexLock lock(frameLock_);
  return currentSerial_;
}

bool MapEngine::PageToGeo(int x, int y, GeoPoint& out) {
  MutexLock lock(frameLock_);
  return current_ && current_->Projection().PageToGeo(x, y, out);
}

bool MapEngine::ProjectForAutoZoom(const GeoPoint& position, const GeoPoint& point, int rangeNm, double& dx,
                                   double& dy) const {
  if (!position.IsValid() || !point.IsValid() || page_.centreY <= 0 || rangeNm <= 0) return false;
  // Positions are in radians, the box in degrees. An edge past the date line is wrapped: at
  // longitude -179.5 the box runs from 179.5 to -178.5.
  MapArea box{position.lon * kDegPerRad - 1, position.lon * kDegPerRad + 1, position.lat * kDegPerRad - 1,
              position.lat * kDegPerRad + 1};
  if (box.west < -180) box.west += 360;
  if (box.east > 180) box.east -= 360;
  FrameProjection projection(position, box, page_.centreY, rangeNm);
  IntPoint c = projection.GeoToFrame(position), p = projection.GeoToFrame(point);
  dx = p.x - c.x;
  // Frame rows count downwards, so the difference is reversed to make up positive.
  dy = c.y - p.y;
  return true;
}

void MapEngine::WaitIdle() {
  signals_.WaitUntil(EngineSignals::kRequest | EngineSignals::kStage1 | EngineSignals::kStage2 |
                         EngineSignals::kBusy | EngineSignals::kGo,
                     EngineSignals::kIdle);
}

void MapEngine::WaitForRequestThread() {
  signals_.WaitUntil(EngineSignals::kRequest | EngineSignals::kStage1 | EngineSignals::kStage2 | EngineSignals::kBusy,
                     0);
}

int MapEngine::FramesBuilt() const {
  MutexLock lock(handLock_);
  return framesBuilt_;
}

void MapEngine::RequestLoop() {
  const int waitFor = EngineSignals::kQuit | EngineSignals::kRequest | EngineSignals::kStage1 | EngineSignals::kStage2;
  for (;;) {
    int got = signals_.Wait(waitFor, EngineSignals::kBusy);
    if (got & EngineSignals::kQuit) {
      CancelHanded();
      signals_.Reset(EngineSignals::kBusy);
      return;
    }
    // Stages go before requests: they belong to the frame in handed_, which HandleRequest may
    // replace.
    if (got & (EngineSignals::kStage1 | EngineSignals::kStage2)) StageDone();
    if (got & EngineSignals::kRequest) {
      std::optional<FrameRequest> request;
      {
        MutexLock lock(requestLock_);
        request.swap(pending_);
      }
      if (request) HandleRequest(*request);
    }
    signals_.Reset(EngineSignals::kBusy);
  }
}

void MapEngine::CancelHanded() {
  if (!handed_) return;
  // Cancel merely asks the build to end; the wait below keeps the next frame from being handed
  // over while this one is still being built.
  handed_->Cancel();
  // Idle may be reset by a frame handed just before the render thread quit: its being gone
  // ends the wait too, or the shutdown would hang.
  signals_.Wait(EngineSignals::kIdle | EngineSignals::kRenderGone);
  handed_.reset();  // the current frame keeps its own reference
}

void MapEngine::HandleRequest(const FrameRequest& r) {
  const MapArea area = ComputeFrameArea(r, r.page);
  // Render can post the same need at paint after paint until a new frame is shown. Without these
  // checks each such request would cancel the build under way and start it over.
  if (!r.force) {
    {
      MutexLock lock(frameLock_);
      if (current_ && current_->Projection().SameArea(area) && current_->Projection().SameScale(r.centreY, r.rangeNm)) {
        return;
      }
    }
    if (handed_ && !handed_->Cancelled() && handed_->Projection().SameArea(area) &&
        handed_->Projection().SameScale(r.centreY, r.rangeNm)) {
      bool isCurrent;
      {
        MutexLock lock(frameLock_);
        isCurrent = handed_ == current_;
      }
      // Still on its way: let it finish.
      if (!handed_->HasBaseMap() || !isCurrent) return;
    }
  }
  CancelHanded();
  // A full rebuild (force 2) refreshes the label fonts: every frame takes its fonts and
  // colours from the sources when it is made.
  handed_ = std::make_shared<MapFrame>(r.position, area, r.centreY, r.rangeNm, sources_);
  handed_->SetPageWidth(r.page.width);
  if (r.force < 2) {
    // The frame on screen lends what the two share; a full rebuild draws everything anew.
    MutexLock lock(frameLock_);
    handed_->SeedFrom(current_);
  }
  {
    MutexLock lock(handLock_);
    toBuild_ = handed_;
  }
  // Stage signals left by a cancelled frame would be taken for the new one's. kIdle must be reset
  // before kGo is set, or the kIdle of a quick build could be wiped and CancelHanded would wait in
  // vain.
  signals_.Reset(EngineSignals::kStage1 | EngineSignals::kStage2 | EngineSignals::kIdle);
  signals_.Set(EngineSignals::kGo);
}

void MapEngine::StageDone() {
  if (!handed_) return;
  {
    MutexLock lock(frameLock_);
    if (current_ != handed_) {
      // The frame on screen stays while it still covers the page at the same scale and its
      // successor has no base map yet; a finished successor always takes over.
      bool keep = current_ && !(current_->LastCoverage() & kCoverOutside) &&
                  current_->Projection().SameScale(handed_->Projection().CentreY(), handed_->Projection().RangeNm()) &&
                  !handed_->HasBaseMap() && !handed_->Complete();
      // After a move at an unchanged 65 NM, the old frame stays through the overlay stages while
      // it covers the page, and gives way once the new base map is drawn. After a change from 65
      // to 40 NM the scales differ, and the new frame takes over at its first stage.
      if (!keep) {
        if (current_) {
          current_->Cancel();
          // Until its own base map is drawn, the new frame shows the old one's, scaled.
          if (!handed_->HasBaseMap() && !handed_->Complete()) handed_->TakeStandInFrom(current_);
        }
        current_ = handed_;
        ++currentSerial_;
      }
    }
    if (current_ == handed_ && (handed_->HasBaseMap() || handed_->Complete())) handed_->DropStandIn();
  }
  // Called outside the frame lock, and also when no frame was exchanged, since the one on screen
  // may have gained content.
  callbacks_.Invalidate();
}

void MapEngine::RenderLoop() {
  for (;;) {
    int got = signals_.Wait(EngineSignals::kQuit | EngineSignals::kGo);
    if (got & EngineSignals::kQuit) {
      // A frame handed but not started is not built: the request thread, cancelling it on
      // its way out, waits for this.
      signals_.Set(EngineSignals::kIdle | EngineSignals::kRenderGone);
      return;
    }
    std::shared_ptr<MapFrame> frame;
    {
      MutexLock lock(handLock_);
      // The swap empties toBuild_, so a frame is built once, and the render thread holds its own
      // reference meanwhile.
      frame.swap(toBuild_);
    }
    if (frame) {
      const int mask = callbacks_.MapMask();
      frame->Build(mask, frame->PageWidth(), [this](int stage) {
        // StageDone goes by what the frame has ready, not by the stage number, so later stages can
        // share one signal.
        signals_.Set(stage == 1 ? EngineSignals::kStage1 : EngineSignals::kStage2);
      });
      MutexLock lock(handLock_);
      // Cancelled builds count too. Counting comes before kIdle is set, so a caller back from
      // WaitIdle finds its build included.
      ++framesBuilt_;
    }
    // Released before kIdle is announced, so the render thread no longer holds the frame when
    // CancelHanded goes on.
    frame.reset();
    signals_.Set(EngineSignals::kIdle);
  }
}

}  // namespace kestra
