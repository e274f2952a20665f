/*
 * Composes one picture of the window: an open list page, or the current page with its overlays,
 * marks, nav data and alerts on top. NextSurface comes first in each paint, since it sizes the
 * image the later steps measure and advances the count that times the blinking. While drawing, the
 * rectangles that lie over the map are gathered, and the next Draw hands them to the map to keep
 * clear. The remaining methods answer where hints, the airport diagram and projected points
 * belong, using the same page geometry.
 */
#include "display/shell/qt/PageScreen.h"

#include <QFontMetrics>

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/Numbers.h"
#include "core/StringTable.h"
#include "display/common/qt/QtDisplay.h"
#include "gps/FixState.h"
#include "nav/CKestraDoc.h"
#include "navdb/BinaryDatabaseSet.h"
#include "navdb/NavDatabase.h"

namespace kestra {

namespace {

// The page pixels a map page uses per nautical mile: the range reaches from the aircraft to
// the top edge.
double PixelsPerNm(const PageGeometry& g, int rangeNm) {
  // With the aircraft at y 400 and a range of 20 nm this gives 20 pixels per mile. A range of zero
  // or less gives 0 instead of a division by zero.
  return rangeNm > 0 ? static_cast<double>(g.centreY) / rangeNm : 0.0;
}

LabelBox BoxOf(const QRect& r) { return {r.x(), r.y(), r.width(), r.height()}; }

}  // namespace

PageScreen::PageScreen(const ViewParts& parts, const ColorTable& colors, const DisplayFonts& fonts,
                       std::function<void(int)> showHint)
    : parts_(parts),
      showHint_(std::move(showHint)),
      alarmPainter_(colors, fonts),
      navPainter_(colors, fonts),
      traffic_(fonts, std::make_unique<AlertSound>()) {
  Rebuild(fonts);
  // The callback captures this object, so the map must not draw with it after the screen is
  // destroyed. It runs from inside the map's own drawing, before the later layers are painted.
  parts_.map.SetOverMap([this](QPainter& p, const PageGeometry& g, int page, int rangeNm, const GeoPoint& centre,
                               double trackTrueDeg) { DrawTraffic(p, g, page, rangeNm, centre, trackTrueDeg); });
}

void PageScreen::Rebuild(const DisplayFonts& fonts) {
  alarmPainter_.Rebuild(fonts);
  navPainter_.Rebuild(fonts);
  flagFont_ = MakeFont(fonts.Font(DisplayFonts::kNormal));
  flagFont_.setBold(true);
  traffic_.Rebuild(fonts);
}

// The image is reused while the size stays the same, so it still holds the previous picture until
// it is painted over. An empty client area is raised to 1 by 1, because a QImage of zero size is
// null and cannot be painted on.
QImage& PageScreen::NextSurface(QSize client) {
  ++paintCount_;
  client = client.expandedTo(QSize(1, 1));
  if (surface_.size() != client) surface_ = QImage(client, QImage::Format_RGB32);
  return surface_;
}

// A negative current page means none has been chosen yet, and the default page stands in.
int PageScreen::ShownPage() const {
  const PageController& pages = parts_.pages;
  return pages.CurrentPage() < 0 ? pages.DefaultPage() : pages.CurrentPage();
}

PageCanvas PageScreen::Canvas(QPainter& p, int page, const std::string& linkStatus) {
  const double track = parts_.tick.Track();
  PageCanvas canvas{p, surface_};
  canvas.geometry = parts_.pages.Geometry();
  canvas.page = page;
  canvas.rangeNm = parts_.pages.CurrentRange();
  canvas.position = parts_.tick.Position();
  canvas.trackMag = track;
  // The "no angle" marker is passed on as it is; converting it would turn it into an ordinary
  // looking angle.
  canvas.trackTrue = track == kNoAngle ? kNoAngle : parts_.doc.TrueFromMagnetic(track);
  canvas.approach = approach_;
  canvas.editMode = parts_.doc.EditMode();
  canvas.paintCount = paintCount_;
  canvas.linkStatus = linkStatus;
  return canvas;
}

void PageScreen::Draw(QPainter& p, const std::string& linkStatus) {
  // The exchange gives the map the rectangles of the previous paint and leaves the list empty for
  // this one to fill. Labels therefore react one paint late, which is needed because the map is
  // drawn before the things that cover it.
  parts_.map.KeepClear(std::exchange(overDrawn_, {}));
  const bool editMode = parts_.doc.EditMode();
  // Edit mode needs the map, so it takes precedence over an open list page.
  if (Page* list = parts_.registry.OpenPage(); list && !editMode) {
    // A list page is the whole picture.
    PageCanvas canvas = Canvas(p, ShownPage(), linkStatus);
    list->Draw(canvas);
    DrawTrafficAlert(p);
    return;
  }
  DrawPage(p, linkStatus);
  if (!editMode && parts_.registry.At(ShownPage()).Traits().navData) DrawNavData(p);
  // A receiver that only estimates its position, or plays its own demonstration, says so over
  // every page for as long as it does.
  if (!parts_.doc.SimulatorOn()) DrawReceiverFlag(p, std::string(ReceiverModeFlag(parts_.doc.Fix().Mode())));
  if (!editMode) DrawTrafficAlert(p);
}

void PageScreen::TickTraffic() { traffic_.Tick(parts_.doc.TrafficNow(), parts_.clock.Now()); }

void PageScreen::DrawTraffic(QPainter& p, const PageGeometry& g, int page, int rangeNm, const GeoPoint& centre,
                             double trackTrueDeg) {
  TrafficMapView view;
  view.aircraft = {g.centreX, g.centreY};
  view.rangeNm = rangeNm;
  view.pixelsPerNm = PixelsPerNm(g, rangeNm);
  // Turning the map by the track puts the track at the top. The north-up page, and any map without
  // a track, has north at the top instead.
  view.upTrueDeg = page == kPageNorthUp || trackTrueDeg == kNoAngle ? 0 : trackTrueDeg;
  view.dotsPerInch = dotsPerInch_;
  view.page = {0, 0, g.width, g.height};
  view.ownPosition = centre;
  // What is drawn over the map later: the track read-out, the nav-data columns, the alert.
  std::vector<PixelRect> covered = {parts_.registry.Guidance().TrackBoxAt(g.centreX, 0)};
  // A column is one box with a margin on both sides. Its width is reserved at the left and right
  // edges over the full page height, whether or not boxes are shown there.
  const int column = 2 * NavDataFields::kMargin + navPainter_.Metrics(g.width).boxWidth;
  covered.push_back({0, 0, column, g.height});
  covered.push_back({g.width - column, 0, g.width, g.height});
  if (std::optional<TrafficBanner> banner = AlertBanner()) covered.push_back(banner->box);
  traffic_.DrawOnMap(p, parts_.doc.TrafficNow(), view, covered);
}

// Both DrawTraffic and DrawTrafficAlert use this, so the space reserved on the map and the banner
// drawn later come from the same calculation. An empty result means there is no banner.
std::optional<TrafficBanner> PageScreen::AlertBanner() const {
  // Below the track read-out that the map and instrument pages show at the top, and below the
  // receiver's flag when it shows one.
  const int dotsPerInch = dotsPerInch_;
  // Multiplied before dividing to keep the integer result: 8 pixels at 96 dots per inch, 12 at
  // 144.
  const int gap = 8 * dotsPerInch / 96;
  const int width = surface_.width();
  int top = parts_.registry.Guidance().TrackBoxAt(width / 2, 0).Height() + gap;
  // The flag's box starts 4 pixels below the band and is 8 pixels taller than its text, so it ends
  // 12 pixels plus the text height below the band. The banner starts one gap further down, or
  // below the track read-out if that reaches lower.
  if (!parts_.doc.SimulatorOn() && !ReceiverModeFlag(parts_.doc.Fix().Mode()).empty())
    top = std::max(top, MapBackdrop::kSimModeBand + 12 + QFontMetrics(flagFont_).height() + gap);
  return traffic_.Banner(parts_.doc.TrafficNow(), parts_.doc.Options().Unit(), width, top, dotsPerInch);
}

void PageScreen::DrawTrafficAlert(QPainter& p) {
  if (std::optional<TrafficBanner> banner = AlertBanner()) traffic_.DrawBanner(p, *banner);
}

void PageScreen::DrawReceiverFlag(QPainter& p, const std::string& text) {
  if (text.empty()) return;
  const QString label = FromEngine(text);
  p.save();
  p.setFont(flagFont_);
  QFontMetrics metrics(flagFont_);
  const int w = metrics.horizontalAdvance(label) + 2 * metrics.averageCharWidth();
  const int h = metrics.height() + 8;
  const QRect box((surface_.width() - w) / 2, MapBackdrop::kSimModeBand + 4, w, h);
  p.fillRect(box, QColor(255, 176, 0));
  p.setPen(QPen(Qt::black, 2));
  // A pen 2 pixels wide reaches one pixel to either side of its path, so the inset keeps the
  // outline inside the filled box.
  p.drawRect(box.adjusted(1, 1, -1, -1));
  p.drawText(box, Qt::AlignCenter | Qt::TextSingleLine, label);
  p.restore();
  // QRect's right and bottom name the last pixel inside, while PixelRect's edges lie one past it:
  // a box at 10 that is 50 wide has right() 59 and is stored as 60.
  overDrawn_.push_back({box.left(), box.top(), box.right() + 1, box.bottom() + 1});
}

// The first case that applies decides the picture: edit mode, then a warning, then the page
// itself. The first two return early, so the marks and alarm box below belong to the normal page
// only.
void PageScreen::DrawPage(QPainter& p, const std::string& linkStatus) {
  if (parts_.doc.EditMode()) {
    // The "North-Up" page around the edit cursor.
    PageCanvas canvas = Canvas(p, kPageNorthUp, linkStatus);
    DrawOverlays(p, parts_.registry.At(kPageNorthUp).Draw(canvas), false, linkStatus);
    showHint_(strings::kHintEditMode);
    return;
  }
  const std::string warning = parts_.alarms.WarningText(parts_.clock.Now(), paintCount_, parts_.gear);
  if (!warning.empty()) {
    alarmPainter_.DrawWarning(p, surface_.size(), warning);
    return;
  }
  const int shown = ShownPage();
  Page& page = parts_.registry.At(shown);
  const PageTraits traits = page.Traits();
  // While the approach guidance is active the approach display stands in for the page.
  const bool approach = approach_ && traits.approachView;
  PageCanvas canvas = Canvas(p, shown, linkStatus);
  // The page reports the geometry it really drew with and what it placed over the map, and the
  // overlays have to follow that geometry.
  const PageDrawn drawn = (approach ? parts_.registry.Approach() : page).Draw(canvas);
  overDrawn_.insert(overDrawn_.end(), drawn.overMap.begin(), drawn.overMap.end());
  if (traits.mapOverlays || approach) DrawOverlays(p, drawn, approach, linkStatus, traits.movingMap || approach);
  const bool simulator = parts_.doc.SimulatorOn();
  if (traits.movingMap) {
    MapBackdrop& backdrop = parts_.registry.Backdrop();
    // The marks' places stay clear of the map's labels while they blink.
    if (simulator) overDrawn_.push_back(backdrop.SimModeBox(parts_.pages.Geometry()));
    // Hidden on every fourth paint: at counts 5, 6 and 7 it shows, at 8 it does not.
    if (simulator && (paintCount_ & 3) != 0) backdrop.DrawSimMode(p, surface_, parts_.pages.Geometry());
    // Steady, not blinking: expired data stays expired.
    if (NavDatabase* database = parts_.doc.Database(); database && database->BinarySet().AnyFileExpired())
      overDrawn_.push_back(backdrop.DrawExpiredMark(p, surface_));
    if (const int hint = page.Hint()) showHint_(hint);
  }
  // The stored rectangle is emptied on pages without the box, so it does not keep the place of an
  // earlier one.
  if (traits.alarmBox || approach) DrawAlarm0Box(p, traits.movingMap && simulator);
  else alarm0Box_ = QRect();
}

void PageScreen::DrawOverlays(QPainter& p, const PageDrawn& drawn, bool approach, const std::string& linkStatus,
                              bool movingMap) {
  MapOverlays::Frame frame;
  frame.geometry = drawn.geometry;
  frame.northUp = drawn.northUp;
  frame.approach = approach;
  frame.editMode = parts_.doc.EditMode();
  frame.rangeNm = parts_.pages.CurrentRange();
  frame.trackMag = parts_.tick.Track();
  frame.paintCount = paintCount_;
  frame.linkStatus = linkStatus;
  frame.marksBand = MapBackdrop::kSimModeBand;
  frame.movingMap = movingMap;
  // Drawing the overlays also yields the hints they call for, which are passed on in order.
  // DrawnBoxes is read afterwards, so it describes this frame.
  for (const int hint : parts_.overlays.Draw(p, frame)) showHint_(hint);
  const std::vector<PixelRect>& boxes = parts_.overlays.DrawnBoxes();
  overDrawn_.insert(overDrawn_.end(), boxes.begin(), boxes.end());
}

void PageScreen::DrawAlarm0Box(QPainter& p, bool belowSimMode) {
  // The box is measured on the text of an even paint, so it keeps its rectangle while a due
  // message blinks.
  const Tick now = parts_.clock.Now();
  // A paint count of 0 fixes the text used for measuring, while the real count below only decides
  // whether the text is visible.
  const std::string text = parts_.alarms.Alarm0Text(now, 0);
  const bool shown = !parts_.alarms.Alarm0Text(now, paintCount_).empty();
  // 10 px from the top, or below the band of "SIM-MODE" on the pages that show it, so that
  // neither hides the other.
  const int top = belowSimMode ? MapBackdrop::kSimModeBand + 4 : 10;
  alarm0Box_ = alarmPainter_.DrawAlarm0Box(p, surface_.size(), text, shown, top);
}

void PageScreen::DrawNavData(QPainter& p) {
  const PageGeometry& g = parts_.pages.Geometry();
  const NavBoxMetrics metrics = navPainter_.Metrics(g.width);
  const std::vector<NavBox> boxes = parts_.navData.Compose(metrics, g.width, g.height / 2 + 40, parts_.clock.Now());
  navPainter_.Draw(p, metrics, boxes);
  for (const NavBox& box : boxes) overDrawn_.push_back(box.rect);
}

// Repeats the choice DrawPage makes between edit mode, approach display and current page. The two
// must change together, or hints would be placed for a page that is not on the screen.
const Page& PageScreen::DrawnPage() const {
  if (parts_.doc.EditMode()) return parts_.registry.At(kPageNorthUp);
  const Page& page = parts_.registry.At(ShownPage());
  return approach_ && page.Traits().approachView ? parts_.registry.Approach() : page;
}

std::vector<LabelBox> PageScreen::HintKeepOut() const {
  std::vector<LabelBox> keepOut;
  for (const QRect& r : DrawnPage().HintKeepOut()) keepOut.push_back(BoxOf(r));
  // The airport diagram's buttons are what the approach hint asks the pilot to press.
  if (const AirportDiagram* diagram = parts_.overlays.Diagram()) {
    // The title and labels are merged into one enclosing box, gaps included. A title from 10,10 to
    // 110,30 and a label from 10,40 to 90,60 give a box at 10,10 that is 100 wide and 50 high.
    PixelRect all = diagram->TitleRect();
    for (const PixelRect& label : diagram->LabelRects()) {
      all.left = std::min(all.left, label.left);
      all.top = std::min(all.top, label.top);
      all.right = std::max(all.right, label.right);
      all.bottom = std::max(all.bottom, label.bottom);
    }
    keepOut.push_back({all.left, all.top, all.Width(), all.Height()});
  }
  return keepOut;
}

// Ten pixels to the right of the left nav-data column's boxes.
int PageScreen::DiagramLeft() const {
  return NavDataFields::kMargin + navPainter_.Metrics(parts_.pages.Geometry().width).boxWidth + 10;
}

int PageScreen::DiagramBottom() const { return parts_.pages.Geometry().height - kLabelBand; }

// Gives the offset in pixels from the aircraft, dx to the right and dy towards the top, so a
// caller with y growing downwards must subtract dy. At 20 pixels per mile, a point 10 nm straight
// ahead gives 0 and 200, one directly to the right 200 and 0. On false, dx and dy are left
// untouched.
bool PageScreen::ProjectFromCentre(const GeoPoint& point, int rangeNm, double& dx, double& dy) const {
  const GeoPoint& from = parts_.tick.Position();
  if (!from.IsValid() || !point.IsValid() || rangeNm <= 0) return false;
  double rotation = 0;
  if (parts_.pages.CurrentPage() != kPageNorthUp) {
    // A track-up picture has no defined orientation without a track, so nothing can be projected.
    if (parts_.tick.Track() == kNoAngle) return false;
    rotation = parts_.doc.TrueFromMagnetic(parts_.tick.Track());
  }
  const double k = PixelsPerNm(parts_.pages.Geometry(), rangeNm);
  const double distance = DistanceNm(from, point);
  // The difference needs no wrapping, since sine and cosine repeat: bearing 10 on track 350 gives
  // -340, the same direction as 20.
  const double bearing = (BearingDeg(from, point) - rotation) * kPi / 180.0;
  dx = distance * k * std::sin(bearing);
  dy = distance * k * std::cos(bearing);
  return true;
}

}  // namespace kestra
