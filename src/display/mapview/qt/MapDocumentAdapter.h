#pragma once
#include <atomic>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "display/map/MapDocument.h"
#include "nav/CKestraDoc.h"
#include "platform/Mutex.h"

namespace kestra {

// The document as the moving map reads it. Called on the user-interface thread and on the
// map engine's render thread: everything is read under the document's own locks or copied.
class MapDocumentAdapter : public MapDocument {
 public:
  explicit MapDocumentAdapter(CKestraDoc& doc) : doc_(doc) {}

  GeoPoint CurrentPosition() const override { return doc_.CurrentPosition(); }
  double GroundSpeed() const override { return doc_.GroundSpeed(); }
  int Altitude() const override { return doc_.Altitude(); }
  bool EditMode() const override { return doc_.EditMode(); }
  const DocumentOptions& Options() const override { return doc_.Options(); }

  uint32_t PlanVersion() const override { return doc_.PlanVersion(); }
  std::vector<std::vector<float>> LegPolylines() const override;
  GeoPoint LegStart() const override;
  GeoPoint ObsLineEnd() const override;
  GeoPoint ActivePosition() const override;
  // From the copy Refresh() makes: the engine's thread asks while it walks the database under
  // the database's lock, and the document's plan lock is taken before that lock elsewhere.
  bool IsInPlan(const std::string& key) const override;
  std::vector<std::unique_ptr<NavRecord>> PlanWaypoints() const override { return doc_.PlanRecords(); }
  std::vector<std::unique_ptr<NavRecord>> AdditionalWaypoints() const override { return doc_.AdditionalRecords(); }
  std::string SelectedKey() const override;
  std::unique_ptr<NavRecord> LookupRecord(const std::string& key) const override;
  std::unique_ptr<AirportDetails> AirportDetailsFor(const std::string& airportId) const override;
  char IcaoLetter() const override;

  bool ApproachCourse(GeoPoint& from, GeoPoint& to) const override;
  GeoPoint ApproachRunwayEnd() const override;
  // On the user-interface thread before each drawing: the selected key, the plan's keys and
  // the approach runway are copied here, so the engine's thread reads them without the
  // document's state.
  // `approachActive`: the approach guidance is on and its course line is drawn.
  void Refresh(bool approachActive);

  // The first call after StartFrame() hands every point of the track (a new frame's overlay
  // starts empty), later calls the points recorded since.
  std::vector<GeoPoint> TrackPointsSince() override;
  void StartFrame() { restart_.store(true); }
  // True once after the recorder's track was deleted or replaced: the frame must be rebuilt.
  bool TakeTrackReplaced() { return trackReplaced_.exchange(false); }

  void SetMagVarDatabase(double variationDeg) override { magVar_.store(variationDeg); }
  // The variation the last frame found (kNoAngle before); the view hands it to the document
  // on its own thread.
  double MagVarDatabase() const { return magVar_.load(); }

  // One great-circle polyline between two points as (longitude, latitude) pairs, a point at
  // least every `stepNm`.
  static std::vector<float> GreatCirclePolyline(const GeoPoint& from, const GeoPoint& to, double stepNm);

 private:
  CKestraDoc& doc_;
  std::atomic<bool> restart_{true};
  std::atomic<bool> trackReplaced_{false};
  std::atomic<double> magVar_{kNoAngle};
  // Held around the document's look-ups, which are not made for two threads at once.
  mutable Mutex lookupLock_;
  // The copies the render thread reads, taken by Refresh on the user-interface thread.
  mutable Mutex copyLock_;
  std::string selectedKey_ KESTRA_GUARDED_BY(copyLock_);
  std::set<std::string, std::less<>> planKeys_ KESTRA_GUARDED_BY(copyLock_);
  GeoPoint approachFrom_ KESTRA_GUARDED_BY(copyLock_);
  GeoPoint approachTo_ KESTRA_GUARDED_BY(copyLock_);
  GeoPoint approachEnd_ KESTRA_GUARDED_BY(copyLock_);
  bool approachShown_ KESTRA_GUARDED_BY(copyLock_) = false;
  // Refresh's own (user-interface thread): the plan version the keys were taken at.
  uint32_t planKeysVersion_ = 0;
  bool planKeysTaken_ = false;
};

}  // namespace kestra
