#include <gtest/gtest.h>

#include <QPainter>
#include <QTest>
#include <algorithm>
#include <fstream>

#include "app/CKestraApp.h"
#include "app/DocumentFileCommands.h"
#include "core/Numbers.h"
#include "core/DataFolders.h"
#include "core/ProcessState.h"
#include "display/common/DisplayPage.h"
#include "display/navdata/NavDataFeed.h"
#include "display/shell/qt/CKestraView.h"
#include "display/instruments/qt/GuidancePainter.h"
#include "display/pages/efis/qt/EfisPage.h"
#include "display/common/qt/QtShapes.h"
#include "map/MapFakes.h"
#include "nav/CKestraDoc.h"
#include "platform/Folders.h"
#include "platform/ProfileStore.h"
#include "support/TempFolder.h"
#include "ui/AutomatedApp.h"
#include "terrain/MapWriter.h"
#include "airspace/AirspaceFixtures.h"
#include "platform/LocalTime.h"
#include "navdb/AirportDetails.h"
#include "navdb/FixRecord.h"
#include "navdb/AirportRecord.h"
#include "navdb/RunwayRecord.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

namespace kestra {
namespace {

// The real application with a small base map in its program folder (land around 45N 7E with
// a lake west of the centre), the simulator standing at 45N 7E.
class MapPageTest : public ::testing::Test {
 protected:
  // The base map of the program folder.
  virtual MapSheetData Sheet() const { return test::FixtureSheet(); }
  // A database writer whose file is dated today, so it is not reported as expired.
  static NavDbWriter CurrentDatabase() {
    NavDbWriter writer;
    const std::tm now = LocalTimeNow();
    writer.header.date = uint32_t((now.tm_year + 1900) * 10000 + (now.tm_mon + 1) * 100 + now.tm_mday);
    return writer;
  }
  virtual void BeforeStart() {}
  void SetUp() override {
    const std::string program = folder_.MakeFolder("program");
    std::string error;
    ASSERT_TRUE(WriteMapFiles(program + "/alps.map", Sheet(), error)) << error;
    OverrideProgramFolder(program);
    OverrideDocumentsFolder(std::optional<std::string>(folder_.MakeFolder("documents")));
    ProcessState::Get().SetDataSearchPath(BuildDataSearchPath());
    settings_ = std::make_unique<SettingsStore>(std::make_unique<ProfileStore>(folder_.File("profile.ini")));
    BeforeStart();
    app_ = std::make_unique<CKestraApp>(*settings_, test::AutomatedAppOptions(clock_));
    ASSERT_EQ(app_->InitInstance(), "");
    ASSERT_TRUE(QTest::qWaitFor([this] { return View().Loading().ViewReady(); }, 20000));
    Doc().SetSimStartFromPreferences(45.0, 7.0);
    Doc().SetSimulator(true);
    ASSERT_TRUE(Doc().SimulatorOn());
  }
  void TearDown() override {
    app_.reset();  // the map engine's threads are joined with the view
    settings_.reset();
    OverrideProgramFolder(std::nullopt);
    OverrideDocumentsFolder(std::nullopt);
  }
  CKestraView& View() { return app_->View(); }
  CKestraDoc& Doc() { return app_->Doc(); }

  // Shows `page` with its frame built: the first drawing asks for the frame, the second
  // shows it.
  const QImage& ShowMapPage(int page) {
    View().Pages().SetPage(page);
    View().OnTick();
    View().RenderSurface();
    MapEngine* engine = View().Map().Engine();
    EXPECT_NE(engine, nullptr);
    if (engine) engine->WaitIdle();
    clock_.Advance(500);  // past the page cache
    return View().RenderSurface();
  }
  // The surface pixel of a place on the page just drawn.
  QPoint PixelOf(double latDeg, double lonDeg) {
    IntPoint p{-1, -1};
    View().Map().Engine()->WithCurrentFrame([&](MapFrame* f) {
      if (f) p = f->Projection().GeoToPage(test::Deg(latDeg, lonDeg));
    });
    return QPoint(p.x, p.y);
  }

  test::TempFolder folder_;
  ManualTickClock clock_{1000};
  std::unique_ptr<SettingsStore> settings_;
  std::unique_ptr<CKestraApp> app_;
};

TEST_F(MapPageTest, MapPagesShowTheBaseMapAtItsPlaces) {
  const QColor water = test::Scheme(app_->Colors(), "geo.water");
  const QColor background = test::Scheme(app_->Colors(), "map.background");
  for (int page : {kPageNorthUp, kPageMap, kPageMapHsi, kPageEfis}) {
    SCOPED_TRACE(page);
    const QImage& surface = ShowMapPage(page);
    const QRect pageRect(0, 0, surface.width(), surface.height());
    // The lake spans 6.8E to 6.9E and 44.9N to 45.1N; south of its middle, clear of its label
    // and of the grid line through the aircraft at 45N. Land lies east of the road at 7.1E.
    const QPoint lake = PixelOf(44.93, 6.85);
    const QPoint land = PixelOf(45.3, 7.3);
    ASSERT_TRUE(pageRect.contains(lake)) << lake.x() << "," << lake.y();
    ASSERT_TRUE(pageRect.contains(land)) << land.x() << "," << land.y();
    EXPECT_EQ(test::At(surface, lake.x(), lake.y()), water);
    const QColor landColour = test::At(surface, land.x(), land.y());
    EXPECT_NE(landColour, water);
    EXPECT_NE(landColour, background);  // a map, not the bare page with its name
  }
}

TEST_F(MapPageTest, PagesTurnedWithTheTrackShowWhereNorthLies) {
  Doc().Sim().autoSteer = false;
  Doc().Sim().headingMag = 90;
  Doc().Sim().trackMag = 90;
  Doc().Sim().speedKt = 100;
  const QColor needle = test::Scheme(app_->Colors(), "hsi.needle");
  // The arrow stands in the top-right corner, under the band of the marks.
  for (auto [page, shown] : {std::pair{kPageNorthUp, false}, std::pair{kPageHsi, false}, std::pair{kPageMap, true},
                             std::pair{kPageMapHsi, true}, std::pair{kPageEfis, true}}) {
    SCOPED_TRACE(page);
    View().Pages().SetPage(page);
    View().Pages().SuspendAutoZoom();  // else the flying simulator's speed picks its own page
    const QImage& surface = ShowMapPage(page);
    const int right = View().Pages().Geometry().width;
    EXPECT_EQ(test::AnyPixel(surface, QRect(right - 60, 50, 60, 60), needle), shown);
  }
}

TEST_F(MapPageTest, TerrainTakesDangerColoursOnlyInRelativeModeInFlight) {
  // Terrain of 3000 ft and more south of the aircraft, which flies at 3000 ft.
  const QColor danger = test::Scheme(app_->Colors(), "geo.topo.danger");
  const struct {
    const char* what;
    int altMode;
    double speedKt;
    bool editMode;
    bool expectDanger;
  } cases[] = {
      {"relative, flying", 1, 100, false, true},
      {"absolute", 0, 100, false, false},
      {"relative, taxiing below half the approach speed", 1, 20, false, false},
      {"relative, edit mode", 1, 100, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Doc().Options().altMode = c.altMode;
    Doc().Sim().speedKt = c.speedKt;
    Doc().Sim().altitudeFt = 3000;
    if (Doc().EditMode() != c.editMode) Doc().ToggleEditMode();
    const QImage& surface = ShowMapPage(kPageNorthUp);
    // Below the band of "SIM-MODE", whose red text would count.
    const QRect belowSimMode(0, 60, surface.width(), surface.height() - 60);
    EXPECT_EQ(test::AnyPixel(surface, belowSimMode, danger), c.expectDanger) << Doc().RelativeAltitude();
  }
}

TEST_F(MapPageTest, NonMapPagesKeepTheirOwnDrawing) {
  ShowMapPage(kPageNorthUp);
  const int built = View().Map().Engine()->FramesBuilt();
  View().Pages().SetPage(kPageHsi);
  View().OnTick();
  clock_.Advance(500);
  View().RenderSurface();
  View().Map().Engine()->WaitIdle();
  EXPECT_EQ(View().Map().Engine()->FramesBuilt(), built);  // no frame asked for the HSI page
}

TEST_F(MapPageTest, CreateFixPutsAUserFixUnderThePagePoint) {
  ShowMapPage(kPageNorthUp);
  const QPoint at = PixelOf(45.2, 7.3);
  ASSERT_TRUE(Doc().UserFixList().All().empty());
  ASSERT_TRUE(View().Map().CreateFixAt(at));
  ASSERT_EQ(Doc().UserFixList().All().size(), 1u);
  GeoPoint expected;
  ASSERT_TRUE(View().Map().PageToGeo(at.x(), at.y(), expected));
  const FixRecord& fix = *Doc().UserFixList().All().begin()->second;
  EXPECT_LT(DistanceNm(fix.position, expected), 0.01);
  EXPECT_LT(DistanceNm(fix.position, test::Deg(45.2, 7.3)), 1.0);  // a pixel or two at this range
  // Off the map, nothing is made.
  EXPECT_FALSE(View().Map().CreateFixAt(QPoint(-5, -5)));
  EXPECT_EQ(Doc().UserFixList().All().size(), 1u);
}

// The fixture with a small 1000 ft hill north-east of the aircraft, too small to draw at the
// page's range, so that it shows as a spot height.
class SpotHeightTest : public MapPageTest {
 protected:
  MapSheetData Sheet() const override {
    MapSheetData sheet = test::FixtureSheet();
    sheet.features.push_back(test::Feature(4, test::Box(7.2, 45.2, 7.201, 45.201), 1000));
    return sheet;
  }
  std::vector<std::string> SpotHeights() {
    std::vector<std::string> texts;
    View().Map().Engine()->WithCurrentFrame([&](MapFrame* f) {
      if (!f || !f->BaseMap()) return;
      for (const PlacedMapLabel& label : f->BaseMap()->Labels().Labels())
        if (label.text.ends_with(" msl")) texts.push_back(label.text);
    });
    return texts;
  }
};

class SpotHeightInMetresTest : public SpotHeightTest {
 protected:
  void BeforeStart() override { settings_->SetInt("Options", "AltUnit", 1, true); }
};

// An airspace around the aircraft in a database beside the program.
class AirspaceTapTest : public MapPageTest {
 protected:
  void BeforeStart() override {
    NavDbWriter writer = CurrentDatabase();
    AirspaceInput area = test::BoxAirspace(7, 6.9, 44.9, 7.2, 45.15);
    area.name = "ALPINE TMA";
    writer.AddAirspace(area);
    folder_.Write("program/alps.ng2", writer.Build());
  }
  // A page point on the airspace's label, or (-1, -1).
  QPoint LabelPoint() {
    QPoint found(-1, -1);
    View().Map().Engine()->WithCurrentFrame([&](MapFrame* f) {
      for (int y = 0; f && y < View().height() && found.x() < 0; y += 2)
        for (int x = 0; x < View().width() && found.x() < 0; x += 2)
          if (!f->AirspaceInfoAt(x, y).empty()) found = QPoint(x, y);
    });
    return found;
  }
};

TEST_F(AirspaceTapTest, ATapOnItsLabelShowsItsInformation) {
  ShowMapPage(kPageNorthUp);
  const QPoint label = LabelPoint();
  ASSERT_GE(label.x(), 0) << "no airspace label on the page";
  QString title, text;
  QTimer poll;  // answers the box once it is up
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      title = box->windowTitle();
      text = box->text();
      box->accept();
    }
  });
  poll.start(0);
  QTest::mouseClick(&View(), Qt::LeftButton, {}, label);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !title.isEmpty(); }, 5000));
  poll.stop();
  EXPECT_EQ(title, "Bdry/SUA Info");
  EXPECT_TRUE(text.contains("ALPINE TMA")) << text.toStdString();
  // Away from the label the map keeps still.
  title.clear();
  poll.start(0);
  QTest::mouseClick(&View(), Qt::LeftButton, {}, QPoint(label.x(), 5));
  QTest::qWait(50);
  poll.stop();
  EXPECT_TRUE(title.isEmpty());
}

TEST_F(MapPageTest, UserFixesAndTheSystemsFixesAreOnTheMap) {
  // Neither is in the navigation database; the map draws them from the document.
  auto mine = std::make_unique<FixRecord>();
  ASSERT_TRUE(mine->SetKey("f.U.HOME"));
  mine->position = test::Deg(45.05, 7.05);
  ASSERT_TRUE(Doc().AddLoadedUserFix(std::move(mine)));
  const std::string made = Doc().MakeSystemFixAt(test::Deg(44.95, 6.95), "POINT");
  ShowMapPage(kPageNorthUp);
  std::vector<std::string> keys;
  View().Map().Engine()->WithCurrentFrame([&](MapFrame* f) {
    if (f && f->Overlay())
      for (const MapLabel& label : f->Overlay()->Labels()) keys.push_back(label.key);
  });
  EXPECT_NE(std::find(keys.begin(), keys.end(), "f.U.HOME"), keys.end()) << testing::PrintToString(keys);
  EXPECT_NE(std::find(keys.begin(), keys.end(), made), keys.end()) << testing::PrintToString(keys);
}

// An airport with runway 09 a little east of the aircraft, which flies east towards it.
class ApproachMapTest : public MapPageTest {
 protected:
  void BeforeStart() override {
    NavDbWriter writer = CurrentDatabase();
    if (expired_) writer.header.date = 20000101;
    AirportRecord airport;
    airport.SetKey("a.LSXX");
    airport.SetName("ALPS FIELD");
    airport.airportId = "LSXX";
    airport.position = test::Deg(45.0, 7.06);
    airport.elevation = 1000;
    AirportDetails details;
    details.ident = details.airportId = "LSXX";
    RunwayRecord runway;
    runway.lowEndIdent = "09";
    runway.lowEndPos = test::Deg(45.0, 7.05);
    runway.lowEndHeading = 90;
    runway.highEndIdent = "27";
    runway.highEndPos = test::Deg(45.0, 7.07);
    runway.highEndHeading = 270;
    details.runways.push_back(runway);
    writer.AddAirport(airport, &details);
    folder_.Write("program/alps.ng2", writer.Build());
  }
  // Flies east towards runway 09 with its approach selected.
  void OnApproach() {
    OnApproachRunwayOnly();
    ASSERT_TRUE(Doc().ApproachGuidanceActive());
  }
  bool expired_ = false;  // the database's cycle has passed
  void OnApproachRunwayOnly(bool replace = false) {
    Doc().Sim().autoSteer = false;
    Doc().Sim().headingMag = 90;
    Doc().Sim().speedKt = 100;
    Doc().Sim().trackMag = 90;
    ASSERT_TRUE(Doc().SelectApproachRunway("a.LSXX", "09", replace));
  }
};

TEST_F(ApproachMapTest, TheMapPreferenceTakesTheBaseMapOffDuringTheApproach) {
  const QColor water = test::Scheme(app_->Colors(), "geo.water");
  OnApproach();
  for (int mapPref : {0, 1}) {
    SCOPED_TRACE(mapPref);
    Doc().Options().mapPref = mapPref;
    const QImage& surface = ShowMapPage(kPageNorthUp);
    const QPoint lake = PixelOf(44.93, 6.85);
    ASSERT_TRUE(surface.rect().contains(lake));
    ASSERT_TRUE(Doc().ApproachGuidanceActive()) << "still lined up";
    EXPECT_EQ(test::At(surface, lake.x(), lake.y()) == water, mapPref == 0);
  }
}

TEST_F(ApproachMapTest, TheRightHandBoxesShowTheRunwaysValues) {
  // With guidance on and off the boxes fly to the threshold: 09's is at 45.0N 7.05E.
  for (bool guidance : {true, false}) {
    SCOPED_TRACE(guidance);
    Doc().Options().approachMode = guidance;
    OnApproachRunwayOnly(true);  // chosen anew, not the second click that goes back to the airport
    Doc().UpdateNavigation();
    const NavDataInputs in = ReadNavData(Doc(), true);
    EXPECT_NEAR(in.distanceNm, DistanceNm(in.position, test::Deg(45.0, 7.05)), 0.01);
    EXPECT_NE(in.bearingDeg, kNoAngle);
    EXPECT_NE(in.crossTrackNm, kNoDistance);
    EXPECT_GT(in.eteSeconds, 0);
    EXPECT_FALSE(in.etaText.empty());
  }
}

class ExpiredApproachMapTest : public ApproachMapTest {
 protected:
  ExpiredApproachMapTest() { expired_ = true; }
};

TEST_F(ExpiredApproachMapTest, APaintNeverAsksForTheGuidanceThatMayOpenABox) {
  // The guidance of an expired database is refused with a message box; that box may come from
  // the tick, never from inside a paint of the map.
  ShowMapPage(kPageNorthUp);
  OnApproachRunwayOnly();
  testing::internal::CaptureStderr();
  View().RenderSurface();
  clock_.Advance(500);
  View().RenderSurface();
  const std::string painted = testing::internal::GetCapturedStderr();
  EXPECT_EQ(painted.find("Expired Database"), std::string::npos) << painted;
  testing::internal::CaptureStderr();
  View().OnTick();
  const std::string ticked = testing::internal::GetCapturedStderr();
  EXPECT_NE(ticked.find("Expired Database...approach-mode disabled!"), std::string::npos) << ticked;
}

TEST_F(ExpiredApproachMapTest, MapPagesCarryALastingExpiredMark) {
  for (int page : {kPageNorthUp, kPageMap, kPageMapHsi, kPageEfis}) {
    SCOPED_TRACE(page);
    for (int paint = 0; paint < 4; ++paint) {  // on every paint, not blinking
      const QImage& surface = ShowMapPage(page);
      EXPECT_TRUE(test::AnyPixel(surface, QRect(0, 0, 220, 50), test::Scheme(app_->Colors(), "map.obs.danger")))
          << paint;
    }
  }
}

TEST_F(ApproachMapTest, ACurrentDatabaseHasNoExpiredMark) {
  const QImage& surface = ShowMapPage(kPageNorthUp);
  EXPECT_FALSE(test::AnyPixel(surface, QRect(0, 0, 220, 50), test::Scheme(app_->Colors(), "map.obs.danger")));
}

TEST_F(SpotHeightTest, ReadsInFeet) {
  ShowMapPage(kPageNorthUp);
  EXPECT_EQ(SpotHeights(), std::vector<std::string>{"1000 msl"});
}

TEST_F(SpotHeightInMetresTest, ReadsInMetresWhenTheAltitudeUnitIsMetres) {
  ShowMapPage(kPageNorthUp);
  EXPECT_EQ(SpotHeights(), std::vector<std::string>{"305 msl"});
}


// The surface's colour at the middle of a model segment.
QColor MiddleOf(const QImage& surface, const Segment& s) {
  return test::At(surface, (s.from.x + s.to.x) / 2, (s.from.y + s.to.y) / 2);
}

TEST_F(MapPageTest, HsiPageFollowsTheActiveLegOfTheOpenedPlan) {
  // From the simulator's start at 45N 7E the first fix lies due east.
  const std::string plan = folder_.File("east.fp");
  {
    std::ofstream out(plan);
    out << "f.F-1 45.000000 7.500000\r\nf.F-2 45.500000 7.500000\r\n";
  }
  ASSERT_EQ(app_->Files().OpenPlanFile(plan), "");
  View().Pages().SetPage(kPageHsi);
  View().Pages().SuspendAutoZoom();  // else the standing simulator's speed picks the map page
  for (int i = 0; i < 4; ++i) {
    clock_.Advance(500);
    View().OnTick();
  }
  const QImage& surface = View().RenderSurface();
  const HsiGeometry& hsi = View().Registry().Hsi().Geometry();
  const double course = Doc().DesiredTrackMag();
  ASSERT_NE(course, kNoAngle);
  EXPECT_LT(std::abs(AngleDifference(course, Doc().TrackMagnetic(90.0))), 2);
  EXPECT_EQ(hsi.Values().courseDeg, RoundHalfAway(course));
  EXPECT_NE(hsi.Values().bearingDeg, kNoAngle);
  EXPECT_EQ(hsi.Values().toFrom, 1);
  // The needle's arrow and the bearing notch stand where the leg goes.
  const auto arrow = hsi.ArrowHead();
  const IntPoint inArrow{(arrow[0].x * 2 + arrow[1].x + arrow[2].x) / 4, (arrow[0].y * 2 + arrow[1].y + arrow[2].y) / 4};
  EXPECT_EQ(test::At(surface, inArrow.x, inArrow.y), test::Scheme(app_->Colors(), "hsi.needle"));
  const int expectedAngle = ((hsi.Values().trackDeg - RoundHalfAway(Doc().BearingToActive()) + 810) % 360 + 360) % 360;
  const auto notch = hsi.BearingNotch();
  ASSERT_TRUE(notch.has_value());
  EXPECT_EQ((*notch)[2].from, PolarPoint(hsi.Centre(), hsi.RoseRadius(), expectedAngle - 1));
  EXPECT_EQ(MiddleOf(surface, (*notch)[2]), test::Scheme(app_->Colors(), "hsi.bearing"));
  // The plain page under the rose.
  EXPECT_EQ(test::At(surface, 2, 2), test::Scheme(app_->Colors(), "map.background"));
}

TEST_F(MapPageTest, EfisPageDrawsTheArcAndTrackBoxOverTheMap) {
  const QImage& surface = ShowMapPage(kPageEfis);
  const EfisArc& arc = View().Registry().Efis().Arc();
  const GuidancePainter& guidance = View().Registry().Guidance();
  const PixelRect box = guidance.TrackBoxAt(arc.Centre().x, guidance.TrackBoxTopOnArc(arc.Gap()));
  EXPECT_EQ(test::At(surface, box.left, (box.top + box.bottom) / 2), test::Scheme(app_->Colors(), "hsi.track"));
  EXPECT_EQ(test::At(surface, box.left + 2, box.top + 2), test::Scheme(app_->Colors(), "map.background"));
  // Every tick on the page is stroked in the line colour (a tall page puts the arc's ends
  // beyond its sides).
  int onPage = 0;
  for (const EfisArc::Tick& tick : arc.Ticks(View().TickLogic().Track())) {
    const QRect inside = surface.rect().adjusted(2, 2, -2, -2);
    if (!inside.contains(ToQPoint(tick.line.from)) || !inside.contains(ToQPoint(tick.line.to))) continue;
    if (ToQRect(box).contains(ToQPoint(tick.line.to))) continue;  // under the track box
    ++onPage;
    EXPECT_EQ(MiddleOf(surface, tick.line), test::Scheme(app_->Colors(), "hsi.line")) << tick.value;
  }
  EXPECT_GE(onPage, 9);
}

}  // namespace
}  // namespace kestra
