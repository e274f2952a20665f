#pragma once
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/Geodesy.h"
#include "display/alarms/qt/AlarmPainter.h"
#include "display/common/ColorTable.h"
#include "display/common/DisplayFonts.h"
#include "display/common/LabelBox.h"
#include "display/common/qt/Page.h"
#include "display/navdata/qt/NavDataPainter.h"
#include "display/overlays/traffic/qt/TrafficDisplay.h"
#include "display/shell/qt/ViewParts.h"

namespace kestra {

class CKestraDoc;

// The running display as one paint draws it into the off-screen surface: the page shown (or,
// while the approach guidance is active, the approach display in its place), then what the
// shell lays over it by the page's traits: the map overlays, "SIM-MODE" and the expired-data
// mark, alarm 0's box, the nav-data boxes and the receiver's own flag; a due alarm or the gear
// warning instead of the page on the odd paints.
class PageScreen {
 public:
  // `showHint` shows a hint the drawing asks for.
  PageScreen(const ViewParts& parts, const ColorTable& colors, const DisplayFonts& fonts, std::function<void(int)> showHint);
  // After a colour-scheme or font change.
  void Rebuild(const DisplayFonts& fonts);

  // The surface of the next paint, `client` large; the paint count goes up by one.
  QImage& NextSurface(QSize client);
  const QImage& Surface() const { return surface_; }
  int PaintCount() const { return paintCount_; }

  // The page and all over it; `linkStatus` the receiver link's status (empty while
  // connected).
  void Draw(QPainter& p, const std::string& linkStatus);
  // The screen's dots per inch, which the traffic's sizes follow.
  void SetDotsPerInch(int dotsPerInch) { dotsPerInch_ = dotsPerInch; }
  // The display tick's part of the traffic: the chime as an alert begins.
  void TickTraffic();
  const TrafficDisplay& Traffic() const { return traffic_; }

  // The approach guidance as the last tick found it: asking the document may open a message
  // box, which never happens inside a paint.
  void SetApproach(bool active) { approach_ = active; }
  // The current page, or the default page before the first page change.
  int ShownPage() const;
  // Alarm 0's box as last drawn, for clicks; empty without one.
  QRect Alarm0Box() const { return alarm0Box_; }
  // What a hint must leave free on the page as now drawn.
  std::vector<LabelBox> HintKeepOut() const;
  // Where the airport diagram goes: right of the nav-data column and above the band of the
  // message and hint labels, which would otherwise cover it.
  int DiagramLeft() const;
  int DiagramBottom() const;
  // Offset in page pixels (x right, y up) of `point` from the aircraft at `rangeNm` with the
  // page's rotation; false when it cannot be projected.
  bool ProjectFromCentre(const GeoPoint& point, int rangeNm, double& dx, double& dy) const;

  // The band at the page's bottom that the message and hint labels take.
  static constexpr int kLabelBand = 80;

 private:
  PageCanvas Canvas(QPainter& p, int page, const std::string& linkStatus);
  void DrawPage(QPainter& p, const std::string& linkStatus);
  void DrawOverlays(QPainter& p, const PageDrawn& drawn, bool approach, const std::string& linkStatus,
                    bool movingMap = true);
  // Alarm 0's corner box, below the band of "SIM-MODE" when that is shown.
  void DrawAlarm0Box(QPainter& p, bool belowSimMode);
  void DrawNavData(QPainter& p);
  // The receiver's own flag ("DEAD RECKONING", "RECEIVER IN SIMULATOR MODE"): black on amber,
  // framed, centred below the top band; nothing for an empty text.
  void DrawReceiverFlag(QPainter& p, const std::string& text);
  // The traffic over a map just drawn (`page` the map's page, `trackTrueDeg` its turn), and
  // the traffic alert over any page.
  void DrawTraffic(QPainter& p, const PageGeometry& g, int page, int rangeNm, const GeoPoint& centre,
                   double trackTrueDeg);
  void DrawTrafficAlert(QPainter& p);
  std::optional<TrafficBanner> AlertBanner() const;
  // The page drawn last: the edit mode's "North-Up", the approach display or the page shown.
  const Page& DrawnPage() const;

  ViewParts parts_;
  std::function<void(int)> showHint_;
  AlarmPainter alarmPainter_;
  NavDataPainter navPainter_;
  QFont flagFont_;
  TrafficDisplay traffic_;
  int dotsPerInch_ = 96;
  QImage surface_;
  int paintCount_ = 0;
  bool approach_ = false;
  QRect alarm0Box_;
  // What the last paint drew over the map (boxes, marks, instruments' numerals, the aircraft):
  // the map's labels of the next paint keep clear of it.
  std::vector<PixelRect> overDrawn_;
};

}  // namespace kestra
