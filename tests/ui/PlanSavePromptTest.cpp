#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "ViewFixture.h"
#include "app/DocumentFileCommands.h"

namespace kestra {
namespace {

// A typed plan is never dropped without asking: Clear, Open and leaving the program offer to
// save it, and the title shows that it is modified.
class PlanSavePromptTest : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    quiet_ = false;  // the question is asked as in a cockpit
    ASSERT_EQ(Start(), "");
    WaitUntilReady();
  }
  void TypePlan(const char* text = "HOME 40.5 -73.25\nAWAY 40.6 -73.3\n") {
    ASSERT_EQ(Doc().SetRouteText(text, false, true), "");
    ASSERT_TRUE(Doc().PlanModified());
  }
  bool HasPlan() { return Doc().CanSavePlan(); }
  // Runs `action` and answers the question that comes up with `button`; the question's text,
  // empty when none came.
  QString Answering(QMessageBox::StandardButton button, const std::function<void()>& action) {
    QString asked;
    QTimer poll;  // until the question is up (another test may have left a window behind)
    QObject::connect(&poll, &QTimer::timeout, [&] {
      for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<QMessageBox*>(widget);
        if (!box || !box->isVisible() || !box->text().startsWith("Save changes")) continue;
        asked = box->text();
        poll.stop();
        box->button(button)->click();
        return;
      }
    });
    poll.start(0);
    action();
    return asked;
  }
  CMainFrame& Frame() { return app_->Frame(); }
};

TEST_F(PlanSavePromptTest, TitleShowsTheModifiedPlan) {
  EXPECT_TRUE(Frame().windowTitle().contains("[*]"));
  EXPECT_FALSE(Frame().isWindowModified());
  TypePlan();
  EXPECT_TRUE(Frame().windowTitle().contains("[*]")) << Frame().windowTitle().toStdString();
  EXPECT_TRUE(Frame().isWindowModified());
}

TEST_F(PlanSavePromptTest, ClearAsksAndCancelKeepsThePlan) {
  TypePlan();
  EXPECT_EQ(Answering(QMessageBox::Cancel, [&] { app_->Router().Execute(cmd::kPlanClear); }),
            "Save changes to Untitled?");
  EXPECT_TRUE(HasPlan());
  EXPECT_FALSE(Answering(QMessageBox::No, [&] { app_->Router().Execute(cmd::kPlanClear); }).isEmpty());
  EXPECT_FALSE(HasPlan());
  EXPECT_FALSE(Frame().isWindowModified());
  // An unmodified plan goes without a question.
  TypePlan();
  ASSERT_EQ(app_->Files().SavePlanFile(folder_.File("trip.fp")), "");
  EXPECT_TRUE(Answering(QMessageBox::Cancel, [&] { app_->Router().Execute(cmd::kPlanClear); }).isEmpty());
  EXPECT_FALSE(HasPlan());
}

TEST_F(PlanSavePromptTest, OpenAndRecentFilesAskFirst) {
  const std::string other = folder_.Write("other.fp", "f.F-X 41.000000 -73.000000\r\n");
  TypePlan();
  // Cancel: the typed plan stays and the other file is not loaded.
  Answering(QMessageBox::Cancel, [&] { app_->Files().OpenRecentFile(other); });
  EXPECT_TRUE(Doc().PlanModified());
  EXPECT_NE(app_->Files().PlanPath(), other);
  EXPECT_FALSE(Answering(QMessageBox::No, [&] { app_->Files().OpenRecentFile(other); }).isEmpty());
  EXPECT_EQ(app_->Files().PlanPath(), other);
  EXPECT_FALSE(Doc().PlanModified());
}

TEST_F(PlanSavePromptTest, LeavingAsksAndYesSavesUnderThePlansName) {
  TypePlan();
  ASSERT_EQ(app_->Files().SavePlanFile(folder_.File("trip.fp")), "");
  TypePlan("HOME 40.5 -73.25\n");  // changed again after the save
  Frame().show();
  // Exit, cancelled: the window stays.
  EXPECT_EQ(Answering(QMessageBox::Cancel, [&] { app_->Router().Execute(cmd::kExit); }),
            "Save changes to trip.fp?");
  EXPECT_TRUE(Frame().isVisible());
  // The window's own close, answered Yes: the plan is written before the window goes.
  EXPECT_FALSE(Answering(QMessageBox::Yes, [&] { Frame().close(); }).isEmpty());
  EXPECT_FALSE(Frame().isVisible());
  EXPECT_EQ(folder_.Read("trip.fp"), "f.HOME 40.500000 -73.250000\r\n");
}

}  // namespace
}  // namespace kestra
