#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QMimeData>
#include <QTimer>
#include <QUrl>
#include <functional>

#include "ViewFixture.h"

namespace kestra {
namespace {

const char* const kGpx =
    "<gpx version=\"1.1\" xmlns=\"http://www.topografix.com/GPX/1/1\"><rte>"
    "<rtept lat=\"40.5\" lon=\"-73.25\"><name>HOME</name></rtept>"
    "<rtept lat=\"40.6\" lon=\"-73.3\"><name>AWAY</name></rtept></rte></gpx>";

// Plans and tracks of other programs through the real window: the file dialogs, a file
// dropped onto the window, the track export.
class ExchangeFilesTest : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    ASSERT_EQ(Start(), "");
    WaitUntilReady();
  }
  // Runs `command` and hands the file dialogs it opens, one after the other, to `answers`.
  void WithFileDialogs(int command, std::vector<std::function<void(QFileDialog&)>> answers) {
    size_t answered = 0;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      for (QWidget* w : QApplication::topLevelWidgets()) {
        // Dialogs one after the other may share an address: each is marked once answered.
        auto* dialog = qobject_cast<QFileDialog*>(w);
        if (!dialog || !dialog->isVisible() || dialog->property("answered").toBool() || answered == answers.size())
          continue;
        dialog->setProperty("answered", true);
        answers[answered++](*dialog);
        if (dialog->isVisible()) dialog->reject();
      }
    });
    poll.start(5);
    app_->Router().Execute(command);
    EXPECT_EQ(answered, answers.size()) << command;
  }
  void WithFileDialog(int command, std::function<void(QFileDialog&)> answer) { WithFileDialogs(command, {answer}); }
  // The file the pilot picks or types. QFileDialog::selectFile leaves the name field alone
  // while the field has the focus, which it has or not by when the window was activated: the
  // focus goes first, so that the name is always taken.
  static void Pick(QFileDialog& d, const std::string& path) {
    if (QWidget* focus = QApplication::focusWidget(); focus && d.isAncestorOf(focus)) focus->clearFocus();
    d.selectFile(QString::fromStdString(path));
  }
  // A drag of local files onto the main window, dropped when it is taken; whether it was.
  bool Drop(const std::vector<std::string>& paths) {
    QMimeData data;
    QList<QUrl> urls;
    for (const std::string& p : paths) urls << QUrl::fromLocalFile(QString::fromStdString(p));
    data.setUrls(urls);
    QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&app_->Frame(), &enter);
    if (!enter.isAccepted()) return false;
    QDropEvent drop(QPointF(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&app_->Frame(), &drop);
    return drop.isAccepted();
  }
};

TEST_F(ExchangeFilesTest, OpenOffersEveryPlanAndSaveAsTheFormatsKestraWrites) {
  WithFileDialog(cmd::kPlanOpen, [](QFileDialog& d) {
    EXPECT_EQ(d.nameFilters().first(), "All Flight Plans (*.fp *.txt *.gpx *.fpl *.lnmpln *.fms)");
    EXPECT_EQ(d.nameFilters().size(), 8);
  });
  ASSERT_EQ(Doc().SetRouteText("HOME 40.5 -73.25\nAWAY 40.6 -73.3\n", false, true), "");
  WithFileDialog(cmd::kPlanSaveAs, [this](QFileDialog& d) {
    EXPECT_EQ(d.nameFilters(), (QStringList{"Kestra Files (*.fp)", "GPX Files (*.gpx)", "Garmin Flight Plans (*.fpl)",
                                            "Little Navmap Plans (*.lnmpln)", "X-Plane Flight Plans (*.fms)"}));
    // The pilot picks GPX and types a name without its extension.
    d.selectNameFilter("GPX Files (*.gpx)");
    emit d.filterSelected("GPX Files (*.gpx)");
    Pick(d, folder_.File("documents/trip"));
    static_cast<QDialog&>(d).accept();
  });
  EXPECT_NE(folder_.Read("documents/trip.gpx").find("<rtept lat=\"40.500000\" lon=\"-73.250000\">"), std::string::npos);
  EXPECT_FALSE(Doc().PlanModified());
}

TEST_F(ExchangeFilesTest, DroppedPlanFileOpensAndOtherFilesAreRefused) {
  const std::string gpx = folder_.Write("trip.gpx", kGpx);
  const std::string other = folder_.Write("notes.doc", "not a plan");
  EXPECT_FALSE(Drop({other}));
  EXPECT_FALSE(Doc().HasPlan());
  EXPECT_TRUE(Drop({other, gpx}));
  EXPECT_EQ(Doc().EnterRouteText(), "U.HOME U.AWAY");
  EXPECT_EQ(app_->Frame().windowTitle().left(8), "trip.gpx");
}

// After another program's file, Save asks where to write (offering the ".fp" beside it)
// instead of writing over that file.
TEST_F(ExchangeFilesTest, SaveAfterAnotherProgramsFileAsksForAName) {
  const std::string gpx = folder_.Write("documents/trip.gpx", kGpx);
  ASSERT_TRUE(Drop({gpx}));
  WithFileDialog(cmd::kPlanSave, [&](QFileDialog& d) {
    ASSERT_FALSE(d.selectedFiles().isEmpty());
    EXPECT_EQ(d.selectedFiles().first().toStdString(), folder_.File("documents/trip.fp"));
    EXPECT_EQ(d.selectedNameFilter(), "Kestra Files (*.fp)");
  });
  EXPECT_EQ(folder_.Read("documents/trip.gpx"), kGpx);
}

TEST_F(ExchangeFilesTest, TrackMenuExportsTheTrackAndASavedTrackFile) {
  EXPECT_FALSE(ShownAction(cmd::kTrackExport)->isEnabled()) << "no track yet";
  const std::string trk = folder_.Write("documents/old.trk",
                                        "20260817,110000,41.000000,-73.700000,100,10,1000\r\n"
                                        "20260817,110005,41.010000,-73.700000,100,10,1100\r\n");
  WithFileDialogs(cmd::kTrackExportFile,
                  {[&](QFileDialog& d) {
                     Pick(d, trk);
                     static_cast<QDialog&>(d).accept();
                   },
                   // The file to write: old.gpx beside it is offered; the pilot takes KML.
                   [&](QFileDialog& d) {
                     EXPECT_EQ(d.selectedFiles().first().toStdString(), folder_.File("documents/old.gpx"));
                     d.selectNameFilter("Google Earth Files (*.kml)");
                     emit d.filterSelected("Google Earth Files (*.kml)");
                     Pick(d, folder_.File("documents/old"));
                     static_cast<QDialog&>(d).accept();
                   }});
  const std::string kml = folder_.Read("documents/old.kml");
  EXPECT_NE(kml.find("-73.700000,41.000000,304.8\n-73.700000,41.010000,335.3"), std::string::npos) << kml;

  // The current track, once there is one.
  ASSERT_EQ(Doc().Recorder().OpenTrackFile(trk), "");
  ASSERT_TRUE(ShownAction(cmd::kTrackExport)->isEnabled());
  QString chosen;
  WithFileDialog(cmd::kTrackExport, [&](QFileDialog& d) {
    EXPECT_EQ(d.nameFilters(), (QStringList{"GPX Tracks (*.gpx)", "Google Earth Files (*.kml)"}));
    Pick(d, folder_.File("documents/now"));
    chosen = d.selectedFiles().join(",");
    static_cast<QDialog&>(d).accept();
  });
  EXPECT_NE(folder_.Read("documents/now.gpx").find("<trkpt lat=\"41.000000\" lon=\"-73.700000\">"), std::string::npos)
      << chosen.toStdString();
}

}  // namespace
}  // namespace kestra
