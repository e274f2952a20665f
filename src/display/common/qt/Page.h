#pragma once
#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <functional>
#include <string>
#include <vector>

#include "core/Geodesy.h"
#include "display/common/DirectionKey.h"
#include "display/common/DisplayFonts.h"
#include "display/common/DisplayPage.h"
#include "display/common/PageGeometry.h"
#include "display/common/PixelShapes.h"

namespace kestra {

// What the shell lays over a page and how it hands input to it. The shell knows the pages
// only by these and by the Page interface.
struct PageTraits {
  bool movingMap = false;     // a moving-map page: "SIM-MODE" and the expired-data mark over it
  bool mapOverlays = false;   // the aircraft, info box, DME labels, airport diagram, link status
  bool navData = true;        // the nav-data boxes beside the page
  bool alarmBox = true;       // alarm 0's corner box
  bool approachView = false;  // the approach display stands in while the approach guidance runs
  bool wholeScreen = false;   // drawn alone: no warning, box or flag of the shell over it
  bool ownsClicks = false;    // every click is the page's: nothing under it answers
};

// One drawing of a page into the shell's off-screen surface.
struct PageCanvas {
  QPainter& painter;
  QImage& surface;
  PageGeometry geometry{};    // the page area as laid out
  int page = kNoPage;         // the page shown (the approach display draws for it)
  int rangeNm = 0;
  GeoPoint position{};          // the aircraft's position this tick
  double trackMag = kNoAngle;   // its track this tick, degrees magnetic
  double trackTrue = kNoAngle;  // the same turned to true north, as the map turns with it
  bool approach = false;      // the approach guidance is active
  bool editMode = false;
  int paintCount = 0;         // odd and even paints drive the blinking
  std::string linkStatus{};   // the receiver link's status text, empty while connected
};

// What a drawing put on the page, for the layers the shell draws over it.
struct PageDrawn {
  PageGeometry geometry;  // as drawn: the approach display centres the map on the middle
  bool northUp = false;   // the map is drawn north up: the aircraft symbol turns with the track
  // What the page drew over its map (instruments' numerals, boxes), which the map's labels of
  // the next drawing keep clear of.
  std::vector<PixelRect> overMap{};
};

// What became of a click the shell handed to a page.
enum class PageClick {
  kNone,     // not the page's: what lies under it may answer
  kTaken,    // taken; nothing to draw again
  kChanged,  // taken; the page changed
  kPicked,   // a row picked: the page changed, and Go To opens for the row
};

// What a page may ask of the shell.
class PageRequests {
 public:
  virtual ~PageRequests() = default;
  // Runs `task` with the display tick paused, as around a modal dialog: for work that may
  // show a message box.
  virtual void WhilePaused(const std::function<void()>& task) = 0;
};

// One display page: what it shows, its layout, and the clicks and keys it takes. The shell
// owns one of each and knows none of their insides; a page knows neither the shell nor any
// other page.
class Page {
 public:
  virtual ~Page() = default;

  virtual PageTraits Traits() const = 0;
  // The page becomes the one shown in a window of `client` pixels, or stops being it.
  virtual void Enter(QSize /*client*/) {}
  virtual void Leave() {}
  // A new page area (a resize, a page change); `client` is the whole window.
  virtual void Layout(const PageGeometry&, QSize /*client*/) {}
  // After a colour-scheme or font change.
  virtual void Rebuild(const DisplayFonts&) {}

  virtual PageDrawn Draw(PageCanvas& canvas) = 0;
  // The hint the page shows while it is drawn; 0 for none.
  virtual int Hint() const { return 0; }
  // What a hint must leave free on the page as last drawn (a button, a scale, an instrument).
  virtual std::vector<QRect> HintKeepOut() const { return {}; }
  // What the tick repaints of a page drawn alone (wholeScreen); empty for nothing.
  virtual QRect DirtyRect() { return {}; }

  // A click, once the shell's own layers have let it through.
  virtual PageClick Click(QPoint) { return PageClick::kNone; }
  // A direction key the shell routes to the page; true when used.
  virtual bool Key(DirectionKey) { return false; }
  // The record the page has picked (a list row), for the Action key and Go To; empty for none.
  // `extra` is its altitude (kNoAltitude for none).
  virtual std::string Selection(int& extra) const {
    extra = kNoAltitude;
    return {};
  }
};

}  // namespace kestra
