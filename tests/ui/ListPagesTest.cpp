// The nearest, flight-plan and satellite pages in the running program: keys, Enter, the
// filters' settings, and the sky plot's pixels.
#include <QCheckBox>
#include <QImage>
#include <QLineEdit>

#include <QApplication>
#include <QTimer>

#include "display/dialogs/goto/qt/GotoDialog.h"
#include "display/pages/flightplan/qt/FlightPlanPage.h"
#include "display/pages/nearest/qt/NearestPage.h"
#include "display/pages/satellite/qt/SatellitePainter.h"
#include "navdb/AirportRecord.h"
#include "navdb/NavDatabase.h"
#include "ui/ViewFixture.h"

namespace kestra {
namespace {

class ListPagesTest : public ViewTest {
 protected:
  void StartFlying() {
    ASSERT_EQ(Start(), "");
    WaitUntilReady();
    SimulatorOn();
    ASSERT_NE(Doc().Database(), nullptr);
    here_ = Doc().CurrentPosition();
    ASSERT_TRUE(here_.IsValid());
  }
  // An airport `nm` from the aircraft on true course `courseDeg` with one paved runway.
  void AddAirport(const std::string& ident, double nm, double courseDeg) {
    auto airport = std::make_unique<AirportRecord>();
    airport->SetKey("a." + ident);
    airport->SetName(ident + " Field");
    airport->airportId = ident;
    airport->position = DestinationPoint(here_.lat, here_.lon, nm / kNmPerRad, courseDeg * kRadPerDeg);
    Doc().Database()->AddNav(std::move(airport), false);
    auto details = std::make_unique<AirportDetails>();
    details->ident = details->airportId = ident;
    RunwayRecord runway;
    runway.length = 4000;
    runway.surface = 1;
    details->runways.push_back(runway);
    Doc().Database()->AddAirportDetails(std::move(details));
  }
  void Run(int command) {
    QAction* action = ShownAction(command);
    ASSERT_NE(action, nullptr);
    ASSERT_TRUE(action->isEnabled()) << command;
    action->trigger();
  }
  // Keys without a menu item (the direction keys, Enter) as their shortcuts route them.
  void Key(int command) { app_->Router().Execute(command); }
  // A tap on the page; a row it picks opens Go To for that row, which is cancelled here. The
  // key the dialog was opened for, empty when none opened.
  std::string Tap(QPoint at) {
    std::string shownFor;
    QTimer::singleShot(0, [&] {
      if (auto* dialog = qobject_cast<GotoDialog*>(QApplication::activeModalWidget())) {
        shownFor = dialog->IdentField()->text().toStdString();
        dialog->reject();
      }
    });
    QTest::mouseClick(&View(), Qt::LeftButton, {}, at);
    QCoreApplication::processEvents();  // the closer runs even when no dialog came
    return shownFor;
  }
  NearestPage* Nearest() { return dynamic_cast<NearestPage*>(View().Panel()); }
  FlightPlanPage* Plan() { return dynamic_cast<FlightPlanPage*>(View().Panel()); }

  GeoPoint here_;
};

TEST_F(ListPagesTest, NearestPageListsTheClosestAirportsAndEnterFliesDirectToTheChoice) {
  StartFlying();
  AddAirport("KFAR", 8, 90);
  AddAirport("KNEAR", 3, 0);
  const int before = View().Pages().CurrentPage();
  Run(cmd::kNearestPage);
  ASSERT_EQ(View().Pages().CurrentPage(), kPageNearest);
  ASSERT_NE(Nearest(), nullptr);
  EXPECT_TRUE(ShownAction(cmd::kNearestPage)->isChecked());
  View().RenderSurface();
  const auto& rows = Nearest()->Model().Rows();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].key, "a.KNEAR");
  EXPECT_EQ(rows[1].key, "a.KFAR");
  EXPECT_EQ(Nearest()->Model().SelectedKey(), "a.KNEAR");

  Key(cmd::kDown);
  View().RenderSurface();
  EXPECT_EQ(Nearest()->Model().SelectedKey(), "a.KFAR");
  Key(cmd::kEnter);
  EXPECT_EQ(Doc().Leg().activeKey, "a.KFAR");
  EXPECT_TRUE(Doc().Leg().directToActive);
  // The toggle page returns to where the pilot came from.
  EXPECT_EQ(View().Pages().CurrentPage(), before);
  EXPECT_EQ(View().Panel(), nullptr);
}

TEST_F(ListPagesTest, TouchesPickRowsAndTabs) {
  StartFlying();
  AddAirport("KONE", 2, 0);
  AddAirport("KTWO", 4, 0);
  AddAirport("KSIX", 6, 0);
  Run(cmd::kNearestPage);
  View().RenderSurface();
  EXPECT_EQ(Tap(Nearest()->RowRect(2).center()), "KSIX");
  EXPECT_EQ(Nearest()->Model().SelectedKey(), "a.KSIX");
  View().RenderSurface();
  EXPECT_EQ(Nearest()->Model().SelectedKey(), "a.KSIX");
  // A row beyond the finds changes nothing.
  EXPECT_EQ(Tap(Nearest()->RowRect(5).center()), "");
  EXPECT_EQ(Nearest()->Model().SelectedKey(), "a.KSIX");
  // The third tab of the strip.
  const QRect strip = Nearest()->StripRect();
  const auto& widths = Nearest()->Model().Strip().Widths();
  EXPECT_EQ(Tap(QPoint(strip.left() + widths[0] + widths[1] + 3, strip.center().y())), "");
  EXPECT_EQ(Nearest()->Model().SelectedTab(), kTabFix);

  ASSERT_EQ(Doc().SetRouteText("KONE KTWO KSIX", true, true), "");
  Run(cmd::kFlightPlanPage);
  ASSERT_NE(Plan(), nullptr);
  View().RenderSurface();
  EXPECT_EQ(Tap(Plan()->SlotRect(1).center()), "KTWO");
  EXPECT_EQ(Plan()->List().SelectionKey(), "a.KTWO");
  // The header picks nothing.
  EXPECT_EQ(Tap(Plan()->SlotRect(-1).center()), "");
  EXPECT_EQ(Plan()->List().SelectionKey(), "a.KTWO");
  View().RenderSurface();
  EXPECT_EQ(Plan()->List().SelectedIndex(), 1);
}

TEST_F(ListPagesTest, NearestTabsChangeWithLeftAndRightAndTheFiltersAreKept) {
  StartFlying();
  AddAirport("KNEAR", 3, 0);
  Run(cmd::kNearestPage);
  View().RenderSurface();
  ASSERT_NE(Nearest()->FilterControls(), nullptr);
  auto* hardSurface = View().findChild<QCheckBox*>("c30000");
  ASSERT_NE(hardSurface, nullptr);
  EXPECT_TRUE(hardSurface->isChecked());  // the setting's default
  hardSurface->setChecked(false);
  EXPECT_FALSE(Nearest()->FilterControls()->Current().hardSurfaceOnly);

  // Enter while the length is typed ends the typing and flies nowhere.
  auto* length = View().findChild<QLineEdit*>("c30001");
  ASSERT_NE(length, nullptr);
  app_->Frame().activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&app_->Frame()));
  length->setFocus();
  ASSERT_TRUE(QTest::qWaitFor([&] { return length->hasFocus(); }, 2000));
  length->setText("2500");
  View().RenderSurface();
  ASSERT_EQ(Nearest()->Model().SelectedKey(), "a.KNEAR");
  Key(cmd::kEnter);
  EXPECT_TRUE(Doc().Leg().activeKey.empty());
  EXPECT_EQ(View().Pages().CurrentPage(), kPageNearest);
  EXPECT_FALSE(length->hasFocus());

  Key(cmd::kTurnRight);
  EXPECT_EQ(Nearest()->Model().SelectedTab(), kTabVor);
  // Leaving the airport tab removes its controls and stores what they showed.
  EXPECT_EQ(Nearest()->FilterControls(), nullptr);
  EXPECT_EQ(View().findChild<QCheckBox*>("c30000"), nullptr);
  EXPECT_EQ(settings_->GetInt("Options", "NearestHardSurfaceOnly", 1), 0);
  EXPECT_EQ(settings_->GetInt("Options", "NearestMinDistance", 0), 2500);
  Key(cmd::kTurnLeft);
  View().RenderSurface();
  EXPECT_FALSE(View().findChild<QCheckBox*>("c30000")->isChecked());
}

TEST_F(ListPagesTest, FlightPlanPageShowsTheRouteAndStaysUpWithAutoView) {
  StartFlying();
  AddAirport("KAAA", 5, 0);
  AddAirport("KBBB", 15, 0);
  ASSERT_EQ(Doc().SetRouteText("KAAA KBBB", true, true), "");
  ViewOptions options = View().Pages().Options();
  options.autoZoom = options.autoView = true;
  View().Pages().SetOptions(options);
  Run(cmd::kFlightPlanPage);
  ASSERT_NE(Plan(), nullptr);
  View().RenderSurface();
  EXPECT_EQ(Plan()->List().SelectionKey(), "a.KAAA");
  // Well past the 30 s hold of the page change, the page is still up.
  for (int i = 0; i < 70; ++i) {
    clock_.Advance(500);
    View().OnTick();
  }
  EXPECT_EQ(View().Pages().CurrentPage(), kPageFlightPlan);
  Key(cmd::kDown);
  View().RenderSurface();
  EXPECT_EQ(Plan()->List().SelectionKey(), "a.KBBB");
  Key(cmd::kEnter);
  EXPECT_EQ(Doc().Leg().activeKey, "a.KBBB");
  EXPECT_NE(View().Pages().CurrentPage(), kPageFlightPlan);
}

TEST(SatellitePainterTest, BarsFramesAndBackgroundAtTheirPlaces) {
  QImage image(640, 480, QImage::Format_RGB32);
  image.fill(Qt::black);
  SkyInput input;
  input.satellites = {{{Constellation::kGps, 7}, 45, 90, 70, true}, {{Constellation::kGlonass, 9}, 45, 0, 35, false}};
  QFont font("Arial Narrow");
  font.setPixelSize(20);
  {
    QPainter p(&image);
    SatellitePainter::Paint(p, image.size(), font, input);
  }
  const SkyLayout l = SkyLayout::Compute(640, 480, SatellitePainter::Measure(font), 2);
  ASSERT_GT(l.maxBar, 20);
  auto at = [&](int x, int y) { return QColor(image.pixel(x, y)); };
  // Column 0: a full green bar.
  EXPECT_EQ(at(l.ColumnLeft(0) + 3, l.barBottom - 5), QColor(0, 204, 0));
  EXPECT_EQ(at(l.ColumnLeft(0) + 3, l.barBottom - l.maxBar + 3), QColor(0, 204, 0));
  // Column 1: half a grey bar.
  EXPECT_EQ(at(l.ColumnLeft(1) + 5, l.barBottom - 3), QColor(128, 128, 128));
  EXPECT_EQ(at(l.ColumnLeft(1) + 5, l.barBottom - l.maxBar + 3), QColor(0, 0, 0));
  // Column 2: an empty slot's frame only.
  EXPECT_EQ(at(l.ColumnLeft(2), l.barBottom - l.maxBar / 2), QColor(204, 204, 204));
  EXPECT_EQ(at(l.ColumnLeft(2) + 5, l.barBottom - l.maxBar / 2), QColor(0, 0, 0));
  // Each satellite's mark at its place: the used one green, the other blue.
  const SkyPoint used = l.PlotPosition(90, 45), other = l.PlotPosition(0, 45);
  EXPECT_EQ(at(used.x, used.y), QColor(0, 255, 0));
  EXPECT_EQ(at(other.x, other.y), QColor(100, 130, 255));
  // The sky plot's outer circle passes through the top of the plot.
  EXPECT_EQ(at(l.centreX + 1, l.centreY - l.radius), QColor(204, 204, 204));
}

}  // namespace
}  // namespace kestra
