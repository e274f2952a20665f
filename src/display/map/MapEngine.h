#pragma once
#include <QImage>
#include <cstdint>
#include <memory>
#include <optional>
#include <thread>

#include "display/map/EngineSignals.h"
#include "display/map/FrameRequest.h"
#include "display/map/MapCallbacks.h"
#include "display/map/MapFrame.h"
#include "display/map/MapSources.h"
#include "platform/Event.h"

namespace kestra {

// The moving map's engine: decides on the user-interface thread when the page needs a new
// frame, builds frames on its own two threads (request and render) and renders the current
// frame into the page. A frame already shown stays until its successor can be shown.
class MapEngine {
 public:
  MapEngine(MapCallbacks& callbacks, const MapSources& sources);
  ~MapEngine();
  MapEngine(const MapEngine&) = delete;
  MapEngine& operator=(const MapEngine&) = delete;

  void SetCentre(int cx, int cy);
  void SetSize(int width, int height);
  void SetCentreYAndRange(int cy, int rangeNm);
  // Rebuild at the next rendering; `full` also refreshes the label fonts.
  void Invalidate(bool full);
  // What the page draws over the map (page pixels): the map's labels keep clear of it from the
  // next rendering on.
  void SetKeepClear(std::vector<PixelRect> boxes) { keepClear_ = std::move(boxes); }

  // The page for the current frame (null before the first frame can be shown); asks for a new
  // frame when there is none, on a forced rebuild, or when the page nears or leaves the frame.
  // The page shares ownership of its frame: it stays valid while the request thread replaces
  // the frame, until the next Render on this thread draws into it again.
  std::shared_ptr<const QImage> Render(const GeoPoint& position, int rotationDeg, int trackDeg, IntPoint& outPagePoint, bool trackUp,
                       bool mapOff, bool approachActive, int altitudeFt);
  // A map click on a label: true when something took it (reported through the callbacks).
  bool HitTest(int x, int y);
  // The position under a page pixel of the last rendering.
  bool PageToGeo(int x, int y, GeoPoint& out);
  // Offset in pixels (x right, y up, north-up) of `point` from `position` at `rangeNm` on this
  // page, with the frame projection of a +-1 degree box around `position`.
  bool ProjectForAutoZoom(const GeoPoint& position, const GeoPoint& point, int rangeNm, double& dx, double& dy) const;

  // For tests and the tools: wait until the render thread is idle and no request is pending.
  void WaitIdle();
  // Waits until the request thread has handled every request and stage event so far.
  void WaitForRequestThread();
  // A number that changes whenever another frame becomes the current one (0: none yet); unlike
  // the frame's address it is never reused.
  uint64_t CurrentFrameSerial();
  // Runs `use` with the current frame (may be null) under the frame lock.
  template <typename F>
  void WithCurrentFrame(F&& use) {
    MutexLock lock(frameLock_);
    use(current_.get());
  }
  int FramesBuilt() const;

 private:
  void RequestLoop();
  void RenderLoop();
  void HandleRequest(const FrameRequest& request);
  void StageDone();
  void CancelHanded();

  MapCallbacks& callbacks_;
  MapSources sources_;

  Mutex frameLock_;
  std::shared_ptr<MapFrame> current_ KESTRA_GUARDED_BY(frameLock_);
  uint64_t currentSerial_ KESTRA_GUARDED_BY(frameLock_) = 0;

  Mutex requestLock_;
  std::optional<FrameRequest> pending_ KESTRA_GUARDED_BY(requestLock_);

  EngineSignals signals_;
  // The frame handed to the render thread (request thread only) and the one the render thread
  // takes (under handLock_).
  std::shared_ptr<MapFrame> handed_;
  mutable Mutex handLock_;
  std::shared_ptr<MapFrame> toBuild_ KESTRA_GUARDED_BY(handLock_);
  int framesBuilt_ KESTRA_GUARDED_BY(handLock_) = 0;

  // User-interface thread state.
  PageFrame page_;
  int rangeNm_ = 65;
  int lastKnownAltitude_ = kNoAltitude;
  int force_ = 0;
  std::vector<PixelRect> keepClear_;  // user-interface thread

  std::thread requestThread_;
  std::thread renderThread_;
};

}  // namespace kestra
