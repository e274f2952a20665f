#pragma once
#include <QFontMetrics>
#include <QPainter>
#include <QRect>
#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "display/map/FrameProjection.h"
#include "display/map/MapCallbacks.h"
#include "display/map/MapDocument.h"
#include "display/map/LabelPictureCache.h"
#include "display/map/MapLabel.h"
#include "display/map/MapPageLabels.h"
#include "display/map/MapStyle.h"
#include "navdb/AreaVisitor.h"
#include "navdb/NavDatabase.h"
#include "navdb/ObstacleRecord.h"
#include "platform/Mutex.h"

namespace kestra {

// The navigation objects of one frame: navaid labels, flight plan, track, obstacles and
// runways, drawn over the page. Filled on the render thread (navaids, obstacles) while the
// user-interface thread may already draw it; the label list has its own lock, the obstacle
// list is published once complete.
class MapOverlay : public AreaVisitor {
 public:
  static constexpr int kTrackBreak = -1234567;

  MapOverlay(const FrameProjection& projection, MapDocument& document, const MapStyle& style);

  // Before collecting: label pictures come from (and go to) `cache`, shared with other frames.
  void UsePictureCache(LabelPictureCache* cache) { pictures_ = cache ? cache : &ownPictures_; }

  // Render thread.
  void CollectNavaids(NavDatabase* database, const std::atomic<bool>& cancel);
  void CollectObstacles(NavDatabase* database);
  int Visit(const NavRecord& record, void* context) override;
  int VisitObstacle(const ObstacleRecord& obstacle, void* context) override;

  // User-interface thread. Draws the plan, the track, the obstacles, the navaids' symbols and
  // the scale, and hands the identifiers (and what they must keep clear of) to `labels`,
  // which places and draws them with the page's other labels.
  void Draw(QPainter& painter, QSize page, bool withoutBaseMap, MapPageLabels& labels);
  bool HitTest(int x, int y, MapCallbacks& callbacks);

  std::vector<MapLabel> Labels() const;
  size_t ObstacleCount() const;
  struct RunwayLabel {
    std::string airportKey;
    std::string end;   // the runway end's identifier
    std::string text;  // as drawn
    QRect rect;
  };
  const std::vector<RunwayLabel>& RunwayLabels() const { return runwayLabels_; }
  double TotalDistanceNm() const { return totalNm_; }

 private:
  struct Obstacle {
    uint32_t flags = 0;
    IntPoint frame;
    int groundFt = 0;
    int heightFt = 0;
    int TopFt() const { return groundFt + heightFt; }
  };
  struct LegLabel {
    double nm = 0;
    IntPoint frame;
  };

  void RebuildPlanGeometry(uint32_t version);
  void AppendTrackPoints();
  void DrawPolyline(QPainter& p, const std::vector<IntPoint>& framePoints, const QPen& pen, int margin, QSize page);
  void DrawTrack(QPainter& p, QSize page);
  void DrawObstacles(QPainter& p, QSize page, const QColor& background, MapPageLabels& labels);
  // `index` in the label list, or -1 for the selected record's own label.
  void DrawLabel(QPainter& p, MapLabel& label, QSize page, MapPageLabels& labels, ptrdiff_t index);
  QColor LabelColour(int type) const;
  // The pictures of a label: its symbol, its identifier in its colour, or in the highlight
  // colour.
  enum class Part { kSymbol, kText, kHighlighted };
  LabelPicture PictureOf(const MapLabel& label, Part part) const;
  LabelPicture DrawPicture(const MapLabel& label, Part part) const;
  std::string Identifier(const MapLabel& label) const;
  bool DrawRunways(QPainter& p, const MapLabel& label, MapPageLabels& labels);
  void DrawScale(QPainter& p, QSize page, const QColor& background, MapPageLabels& labels);
  std::vector<IntPoint> GreatCircle(const GeoPoint& a, const GeoPoint& b) const;
  const AirportDetails* Details(const std::string& airportId);

  const FrameProjection& projection_;
  MapDocument& document_;
  const MapStyle& style_;
  const int rangeNm_;
  const double k_;
  const QFontMetrics metrics_;  // of the label font
  const QString fontKey_;       // of the label font, for the picture cache
  // Without a cache shared by the frames, the frame's own: its navaids share their symbols.
  LabelPictureCache ownPictures_;
  LabelPictureCache* pictures_ = &ownPictures_;

  // Collection state (render thread).
  std::string collectSelected_;
  double nearestSiteNm_ = 1e300;
  double magVar_ = kNoAngle;

  mutable Mutex labelLock_;
  std::vector<MapLabel> labels_ KESTRA_GUARDED_BY(labelLock_);

  std::atomic<bool> obstaclesReady_{false};
  std::vector<Obstacle> obstacles_;

  // Drawing state (user-interface thread).
  bool planBuilt_ = false;
  uint32_t planVersion_ = 0;
  std::vector<std::vector<IntPoint>> legs_;
  std::vector<IntPoint> activeLeg_;
  std::vector<IntPoint> courseLine_;
  std::vector<LegLabel> legLabels_;
  double totalNm_ = 0;
  std::vector<IntPoint> track_;
  GeoPoint lastTrackPoint_;
  bool selectedDrawn_ = false;
  std::string drawSelected_;  // the selected key of the draw in progress
  std::string selectedKey_;
  std::unique_ptr<MapLabel> selectedLabel_;
  std::vector<RunwayLabel> runwayLabels_;
  std::map<std::string, std::unique_ptr<AirportDetails>> details_;
};

}  // namespace kestra
