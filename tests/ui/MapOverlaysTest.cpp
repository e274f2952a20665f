#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include "display/navdata/AltitudeDialog.h"

#include "display/model/DisplayPage.h"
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
    ASSERT_EQ(Doc().SetUserFix({}, std::string_view("HOME"), GeoPoint{0.7, -1.3}, false), "");
    clock_.Advance(500);
    View().OnTick();
  }
  void Click(QPoint at) { QTest::mouseClick(&View(), Qt::LeftButton, {}, at); }
  static QPoint Centre(const PixelRect& r) { return QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2); }
};

TEST_F(MapOverlaysTest, ATappedLabelsInfoBoxFliesDirectWithD) {
  View().SelectMapLabel("f.U.HOME|990|590");  // at the corner: the box moves inside
  ASSERT_NE(View().SelectedRecord(), nullptr);
  View().RenderSurface();
  const InfoBoxLayout& box = View().InfoBoxParts();
  EXPECT_LE(box.box.right, 1000);
  EXPECT_LE(box.box.bottom, 600);
  EXPECT_GT(box.dme.Width(), 0);
  EXPECT_EQ(box.info.Width(), 0);  // a fix has no airport information
  Click(Centre(box.action));
  EXPECT_EQ(View().SelectedRecord(), nullptr);
  EXPECT_EQ(Doc().Leg().activeKey, "f.U.HOME");
}

TEST_F(MapOverlaysTest, TheDmeButtonAddsALabelAndALabelClickShowsTheRadialThenRemovesIt) {
  View().SelectMapLabel("f.U.HOME|100|100");
  View().RenderSurface();
  Click(Centre(View().InfoBoxParts().dme));
  ASSERT_EQ(View().DmeList().size(), 1u);
  View().RenderSurface();
  // The label in the bottom-right corner.
  const QPoint label(View().width() - 20, View().height() - 25);
  Click(label);
  ASSERT_EQ(View().DmeList().size(), 1u);
  EXPECT_EQ(View().DmeList()[0], "f.U.HOME@");
  Click(label);
  EXPECT_TRUE(View().DmeList().empty());
}

TEST_F(MapOverlaysTest, EditModeAddsAndRemovesPlanWaypointsWithPlusAndMinus) {
  ShownAction(cmd::kEditMode)->trigger();
  ASSERT_TRUE(Doc().EditMode());
  for (bool inPlanAfter : {true, false}) {
    View().SelectMapLabel("f.U.HOME|100|100");
    View().RenderSurface();
    EXPECT_EQ(View().InfoBoxParts().dme.Width(), 0);  // no DME button while editing
    Click(Centre(View().InfoBoxParts().action));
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
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<AltitudeDialog*>(QApplication::activeModalWidget());
    if (!dialog) return;
    seen = true;
    dialog->findChild<QLineEdit*>("altitude")->setText(QString::number(shown + 120));
    dialog->findChild<QLineEdit*>("minutes")->setText("15");
    dialog->accept();
  });
  ASSERT_TRUE(QTest::qWaitFor([&] { return seen && !QApplication::activeModalWidget(); }, 5000));
  EXPECT_EQ(Doc().AltitudeCorrection(), 120);
  EXPECT_EQ(View().NavData().AltPromptMinutes(), 15);
  EXPECT_FALSE(View().NavData().AltPromptShown(clock_.Now()));  // the box shows the altitude again
}

}  // namespace
}  // namespace kestra
