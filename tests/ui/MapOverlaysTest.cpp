/*
 * Exercises what is drawn over the map by clicking it as a user would: the info box of a selected
 * label, the DME labels, the altitude box and the airport diagram. The usual path is to select or
 * open something, render the surface, read the resulting rectangles, click the centre of one and
 * check the document or the overlay state. Where a click leads to a modal dialog, a zero-delay
 * timer fills it in or dismisses it.
 */
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include "display/dialogs/goto/qt/GotoDialog.h"
#include "display/dialogs/altitude/qt/AltitudeDialog.h"
#include "navdb/AirportRecord.h"
#include "navdb/NavDatabase.h"

#include "display/common/DisplayPage.h"
#include "ui/ViewFixture.h"

namespace kestra {
namespace {

class MapOverlaysTest : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    ASSERT_EQ(Start(), "");
    WaitUntilReady();
    View().SetQuiet(true);
    SimulatorOn();
    View().resize(1000, 600);
    // This fix gives the tests their key, "f.U.HOME"; an empty string from the call means success.
    ASSERT_EQ(Doc().SetUserFix({}, std::string_view("HOME"), GeoPoint{0.7, -1.3}, false), "");
    clock_.Advance(500);
    View().OnTick();
  }
  void Click(QPoint at) { QTest::mouseClick(&View(), Qt::LeftButton, {}, at); }
  static QPoint Centre(const PixelRect& r) { return QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2); }
};

TEST_F(MapOverlaysTest, ATappedLabelsInfoBoxFliesDirectWithD) {
  View().SelectMapLabel({"f.U.HOME", 990, 590});  // at the corner: the box moves inside
  ASSERT_NE(View().Overlays().SelectedRecord(), nullptr);
  View().RenderSurface();
  const InfoBoxLayout& box = View().Overlays().InfoBoxParts();
  EXPECT_LE(box.box.right, 1000);
  EXPECT_LE(box.box.bottom, 600);
  EXPECT_GT(box.dme.Width(), 0);
  // A width of zero means the button is absent from the box.
  EXPECT_EQ(box.info.Width(), 0);  // a fix has no airport information
  Click(Centre(box.action));
  EXPECT_EQ(View().Overlays().SelectedRecord(), nullptr);
  EXPECT_EQ(Doc().Leg().activeKey, "f.U.HOME");
}

TEST_F(MapOverlaysTest, TheDmeButtonAddsALabelAndALabelClickShowsTheRadialThenRemovesIt) {
  View().SelectMapLabel({"f.U.HOME", 100, 100});
  View().RenderSurface();
  Click(Centre(View().Overlays().InfoBoxParts().dme));
  ASSERT_EQ(View().Overlays().DmeList().size(), 1u);
  View().RenderSurface();
  // The label in the bottom-right corner.
  const QPoint label(View().width() - 20, View().height() - 25);
  Click(label);
  ASSERT_EQ(View().Overlays().DmeList().size(), 1u);
  EXPECT_EQ(View().Overlays().DmeList()[0], "f.U.HOME@");
  Click(label);
  EXPECT_TRUE(View().Overlays().DmeList().empty());
}

TEST_F(MapOverlaysTest, EditModeAddsAndRemovesPlanWaypointsWithPlusAndMinus) {
  ShownAction(cmd::kEditMode)->trigger();
  ASSERT_TRUE(Doc().EditMode());
  // The same button toggles membership, so the first pass adds the fix and the second removes it.
  // The label is selected anew each time, since using the button can close the box.
  for (bool inPlanAfter : {true, false}) {
    View().SelectMapLabel({"f.U.HOME", 100, 100});
    View().RenderSurface();
    EXPECT_EQ(View().Overlays().InfoBoxParts().dme.Width(), 0);  // no DME button while editing
    Click(Centre(View().Overlays().InfoBoxParts().action));
    EXPECT_EQ(Doc().IsInPlan("f.U.HOME"), inPlanAfter);
  }
}

TEST_F(MapOverlaysTest, AClickOnTheAltitudeBoxSynchronisesTheAltitude) {
  View().RenderSurface();
  const int shown = Doc().Altitude();
  ASSERT_NE(shown, kNoAltitude);
  EXPECT_EQ(Doc().AltitudeCorrection(), kNoAltCorrection);
  Click(Centre(View().NavData().AltBoxRect()));
  bool seen = false;
  // The timer is set after the click, so the click has to return before the dialog is answered; a
  // dialog that blocked inside it would keep this line from being reached.
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<AltitudeDialog*>(QApplication::activeModalWidget());
    if (!dialog) return;
    seen = true;
    // Typing 120 more than the altitude shown must give a correction of exactly 120.
    dialog->findChild<QLineEdit*>("altitude")->setText(QString::number(shown + 120));
    dialog->findChild<QLineEdit*>("minutes")->setText("15");
    dialog->accept();
  });
  ASSERT_TRUE(QTest::qWaitFor([&] { return seen && !QApplication::activeModalWidget(); }, 5000));
  EXPECT_EQ(Doc().AltitudeCorrection(), 120);
  EXPECT_EQ(View().NavData().AltPromptMinutes(), 15);
  EXPECT_FALSE(View().NavData().AltPromptShown(clock_.Now()));  // the box shows the altitude again
}

TEST_F(MapOverlaysTest, TheDiagramsRunwayEndsStartTheApproachOrGoToTheAirport) {
  ASSERT_NE(Doc().Database(), nullptr);
  const GeoPoint here = Doc().CurrentPosition();
  auto airport = std::make_unique<AirportRecord>();
  airport->SetKey("a.KONE");
  airport->SetName("ONE Field");
  airport->airportId = "KONE";
  airport->elevation = 420;
  // Five nautical miles, turned into radians, due north of the present position.
  airport->position = DestinationPoint(here.lat, here.lon, 5 / kNmPerRad, 0);
  // Copied before the record is moved into the database, as `airport` is null afterwards.
  const GeoPoint field = airport->position;
  Doc().Database()->AddNav(std::move(airport), false);
  auto details = std::make_unique<AirportDetails>();
  details->ident = details->airportId = "KONE";
  RunwayRecord runway;
  runway.lowEndIdent = "16";
  runway.highEndIdent = "34";
  runway.lowEndPos = field;  // only the low end has a threshold: only it has an extension
  runway.lowEndHeading = 160;
  runway.highEndHeading = 340;
  details->runways.push_back(runway);
  Doc().Database()->AddAirportDetails(std::move(details));

  View().OpenAirportDiagram("a.KONE");
  const AirportDiagram* diagram = View().Overlays().Diagram();
  ASSERT_NE(diagram, nullptr);
  // The sign tells whether an end has an extension: "+16" has a threshold position, "-34" has
  // none. The label rectangles clicked below follow this same order.
  EXPECT_EQ(diagram->Labels(), (std::vector<std::string>{"+16", "-34"}));
  EXPECT_EQ(diagram->Title(), "420 msl");
  View().RenderSurface();

  Click(Centre(diagram->LabelRects()[0]));
  ASSERT_NE(Doc().Approach().Runway(), nullptr);
  EXPECT_EQ(Doc().Approach().Runway()->runwayName, "16");

  // The end without extension: Go To the airport with the runway's heading.
  std::string radial;
  // Here the timer comes before the click, because the dialog runs inside it and `radial` is read
  // straight afterwards. Rejecting the dialog lets the click return without going to the airport.
  QTimer::singleShot(0, [&] {
    if (auto* dialog = qobject_cast<GotoDialog*>(QApplication::activeModalWidget())) {
      radial = dialog->findChild<QLineEdit*>("c1013")->text().toStdString();
      dialog->reject();
    }
  });
  Click(Centre(View().Overlays().Diagram()->LabelRects()[1]));
  EXPECT_EQ(radial, "340");

  // A tap on the title closes the diagram; the runway chosen goes with it.
  Click(Centre(View().Overlays().Diagram()->TitleRect()));
  EXPECT_EQ(View().Overlays().Diagram(), nullptr);
  EXPECT_EQ(Doc().Approach().Runway(), nullptr);
}

}  // namespace
}  // namespace kestra
