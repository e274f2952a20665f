#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "display/dialogs/goto/qt/GotoDialog.h"
#include "ui/ViewFixture.h"

namespace kestra {
namespace {

class GotoDialogTest : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    ASSERT_EQ(Start(), "");
    WaitUntilReady();
    View().SetQuiet(true);  // the dialog's error boxes go to the error output
    SimulatorOn();
    ASSERT_EQ(Doc().SetUserFix({}, std::string_view("HOME"), GeoPoint{0.7, -1.3}, false), "");
  }
  // Runs Go To with `fill` acting on the open dialog; false when no dialog came.
  bool RunGoTo(const std::function<void(GotoDialog&)>& fill) {
    bool seen = false;
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<GotoDialog*>(QApplication::activeModalWidget());
      if (!dialog) return;
      seen = true;
      fill(*dialog);
      if (dialog->isVisible()) dialog->reject();
    });
    ShownAction(cmd::kGoTo)->trigger();
    return seen;
  }
  static void Type(GotoDialog& dialog, const char* field, const char* text) {
    dialog.findChild<QLineEdit*>(field)->setText(text);
  }
};

TEST_F(GotoDialogTest, OkFliesDirectToTheUserFixTyped) {
  ASSERT_TRUE(ShownAction(cmd::kGoTo)->isEnabled());
  EXPECT_EQ(ShownAction(cmd::kGoTo)->text(), "Goto...");
  bool paused = false;
  ASSERT_TRUE(RunGoTo([&](GotoDialog& dialog) {
    paused = View().TickLogic().Paused();
    EXPECT_EQ(dialog.windowTitle(), "Goto...");
    Type(dialog, "c1012", "U.HOME");
    Type(dialog, "c1199", "45");
    dialog.findChild<QPushButton*>("c1")->click();
    EXPECT_FALSE(dialog.isVisible());
  }));
  EXPECT_TRUE(paused);
  EXPECT_FALSE(View().TickLogic().Paused());
  const ActiveLeg leg = Doc().Leg();
  EXPECT_EQ(leg.activeKey, "f.U.HOME");
  EXPECT_TRUE(leg.directToActive);
  // The boxes take the new waypoint at the next tick.
  clock_.Advance(500);
  View().OnTick();
  EXPECT_TRUE(View().NavData().Navigating());
}

TEST_F(GotoDialogTest, UnknownTextKeepsTheDialogOpenAndFliesNowhere) {
  const std::string before = Doc().Leg().activeKey;
  ASSERT_TRUE(RunGoTo([&](GotoDialog& dialog) {
    Type(dialog, "c1012", "NOWHERE");
    dialog.findChild<QPushButton*>("c1")->click();
    EXPECT_TRUE(dialog.isVisible());  // "Not found!" and the pilot may correct it
    Type(dialog, "c1012", "U.HOME");
    Type(dialog, "c1013", "400");
    dialog.findChild<QPushButton*>("c1")->click();
    EXPECT_TRUE(dialog.isVisible());  // "Invalid radial!"
    EXPECT_FALSE(dialog.InfoButton()->isEnabled());  // a fix has no airport information
  }));
  EXPECT_EQ(Doc().Leg().activeKey, before);
}

TEST_F(GotoDialogTest, DmeAddsTheWaypointToTheDmeLabels) {
  ASSERT_TRUE(RunGoTo([&](GotoDialog& dialog) {
    Type(dialog, "c1012", "U.HOME");
    dialog.findChild<QPushButton*>("c1170")->click();
  }));
  ASSERT_EQ(View().Overlays().DmeList().size(), 1u);
  EXPECT_EQ(View().Overlays().DmeList()[0], "f.U.HOME");
}

}  // namespace
}  // namespace kestra
