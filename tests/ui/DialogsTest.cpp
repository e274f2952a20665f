/*
 * Drives the program's dialogs as a pilot would, inside the running application, and checks what
 * they show, refuse and store. A command that opens a modal window does not return until that
 * window closes, so Run starts the command while a timer hands each window that comes to the front
 * to the next answer in a list. Answers fill in controls and usually close the window through
 * Press; the texts of message boxes gather in messages_. The tests compare what the answers noted
 * after Run has returned. DialogsWithData writes a small navigation database before the
 * application starts.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QDialogButtonBox>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QAbstractItemView>
#include <QPointingDevice>
#include <QCompleter>
#include <QTabBar>
#include <cmath>
#include <functional>

#include "app/CKestraApp.h"
#include "app/CMainFrame.h"
#include "app/EnterPlanDialog.h"
#include "app/dialogs/CAirportSheet.h"
#include "app/dialogs/CPrefsSheet.h"
#include "app/dialogs/DialogCommands.h"
#include "app/dialogs/FindByNameDialog.h"
#include "app/dialogs/PreferencesCycle.h"
#include "display/common/qt/TouchLayout.h"
#include "app/dialogs/UserFixDialogs.h"
#include "app/dialogs/UserFixForms.h"
#include "display/common/qt/IdentifierCompleter.h"
#include "display/common/qt/ScreenMetrics.h"
#include "core/DataFolders.h"
#include "core/ProcessState.h"
#include "display/shell/qt/CKestraView.h"
#include "nav/CKestraDoc.h"
#include "nav/CommandIds.h"
#include "navdb/FrequencyTypes.h"
#include "navdb/Ng2Fixture.h"
#include "navdb/writer/NavDbWriter.h"
#include "platform/Folders.h"
#include "platform/ProfileStore.h"
#include "support/TempFolder.h"

namespace kestra {
namespace {

// What a test does with one modal window when it comes up.
using Answer = std::function<void(QWidget* modal)>;

// The application on empty data folders, its settings in a kestra.ini of the test, and a
// way to answer the modal windows a command opens.
class DialogsTest : public ::testing::Test {
 protected:
  // The order matters: the folders are redirected before the search path is built from them, and
  // PrepareData comes after settings_ exists but before the application does, because it may write
  // both settings and data files that the start reads.
  void SetUp() override {
    OverrideProgramFolder(folder_.MakeFolder("program"));
    OverrideDocumentsFolder(std::optional<std::string>(folder_.MakeFolder("documents")));
    ProcessState::Get().SetDataSearchPath(BuildDataSearchPath());
    // The page last used is kept outside the fixture, so without this the OK of one test would
    // decide the page on which the next one's sheet opens.
    PreferencesCycle::ResetLastPage();
    settings_ = std::make_unique<SettingsStore>(std::make_unique<ProfileStore>(folder_.File("profile.ini")));
    settings_->Open("kestra.ini", folder_.Path());
    PrepareData();
    CKestraApp::Options options;
    options.answerDisclaimer = true;
    options.acknowledgeReport = true;
    options.quiet = true;
    options.portScanning = false;
    options.clock = &clock_;
    app_ = std::make_unique<CKestraApp>(*settings_, options);
    // InitInstance gives an empty text on success. The loading then goes on in the event loop, so
    // the view needs the wait below before a command can be tried.
    ASSERT_EQ(app_->InitInstance(), "");
    ASSERT_TRUE(QTest::qWaitFor([this] { return app_->View().Loading().ViewReady(); }, 20000));
  }
  void TearDown() override {
    // The application was built on a reference to *settings_, so it goes first. The folder
    // overrides are lifted last and do not carry over into other tests.
    app_.reset();
    settings_.reset();
    OverrideProgramFolder(std::nullopt);
    OverrideDocumentsFolder(std::nullopt);
  }

  // Data files the test puts into the documents folder before the program starts.
  virtual void PrepareData() {}

  // The states are refreshed first; otherwise isEnabled would tell how things stood at some
  // earlier update.
  QAction* ShownAction(int command) {
    app_->Frame().UpdateCommandStates();
    return app_->Frame().ActionFor(command);
  }

  // Triggers the command; each time a modal window comes to the front, the next answer
  // handles it. Message boxes are answered with OK and their texts collected in messages_.
  void RunCommand(int command, std::vector<Answer> answers) {
    Run([this, command] { ShownAction(command)->trigger(); }, std::move(answers));
  }
  // start() blocks in the window's event loop, and the poll works from there. `last` keeps a
  // window from being answered twice while it stays in front. When a message box has come and
  // gone, `last` is empty and the window beneath counts as new: a sheet that refuses its OK takes
  // the first answer, then its message is accepted, then the sheet takes the second answer. The
  // list therefore needs one answer for each time a window comes to the front, message boxes not
  // counted.
  void Run(const std::function<void()>& start, std::vector<Answer> answers) {
    // A QPointer becomes null when the window is deleted, so a later window that happens to get
    // the same address is not mistaken for it.
    QPointer<QWidget> last;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      QWidget* modal = QApplication::activeModalWidget();
      if (!modal || modal == last) return;
      last = modal;
      if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        messages_.push_back(box->text().toStdString());
        // From the event loop, so that `last` forgets the box before the next window.
        QTimer::singleShot(0, box, [box, &last] {
          last = nullptr;
          box->accept();
        });
        return;
      }
      // A window that closes right after its message box is not answered again: the answer
      // waits one pass of the event loop and goes only to a window still in front.
      QTimer::singleShot(0, modal, [&, modal] {
        // The window lost the front while this call was waiting. No answer is used up, and
        // clearing `last` lets the poll consider the window again should it return.
        if (QApplication::activeModalWidget() != modal) {
          last = nullptr;
          return;
        }
        // With no answer left the window is closed, so that start() can return instead of waiting
        // for ever.
        if (answers.empty()) {
          modal->close();
          return;
        }
        // Copied and taken off the list before it is called: an answer may itself run the event
        // loop, and a further window must then find its own answer at the front.
        Answer next = answers.front();
        answers.erase(answers.begin());
        // Noted before the answer acts, so an answer can already read it. Each answered window
        // overwrites it; after Run it tells about the last one.
        pausedWhileOpen_ = app_->View().TickLogic().Paused();
        next(modal);
      });
    });
    // An interval of 0 fires on each pass of the event loop. start() is called directly after, and
    // nothing polls until it opens a window.
    poll.start(0);
    start();
    poll.stop();
  }

  // Presses a dialog's OK (or Cancel) later, from the event loop, so that a message box it
  // opens is answered by the poll.
  static void Press(QWidget* dialog, const char* name) {
    // The button is also the context of the timer: if the dialog is destroyed first, the click is
    // dropped. In the sheets and editors "c1" is OK and "c2" is Cancel.
    auto* button = dialog->findChild<QAbstractButton*>(name);
    ASSERT_TRUE(button) << name;
    QTimer::singleShot(0, button, &QAbstractButton::click);
  }
  template <typename W>
  static W* Control(QWidget* dialog, const char* name) {
    // The child must match in both class and object name. EXPECT is used because a function that
    // returns a value cannot use ASSERT.
    W* widget = dialog->findChild<W*>(name);
    EXPECT_TRUE(widget) << name;
    return widget;
  }

  // Every control the pilot touches is at least 9 mm high on the panel (and a line of text
  // plus padding), and so is each tab; a check box answers a touch at the top of its row.
  static void ExpectTouchSized(QWidget* dialog) {
    // Rounds to the nearest pixel: at 96 dots per inch 9 mm are 34.02, less 0.5 is 33.52, and ceil
    // makes 34. A font 17 pixels high asks for 17 + 14 = 31, so 34 is the limit there.
    const int nineMm = static_cast<int>(std::ceil(9.0 / 25.4 * dialog->screen()->physicalDotsPerInchY() - 0.5));
    const int least = std::max(nineMm, dialog->fontMetrics().height() + 14);
    for (QWidget* w : dialog->findChildren<QWidget*>()) {
      // Controls on tab pages that are not in front are hidden and are not measured; a test that
      // wants them checked has to turn to their page first. The tab bar's own child buttons are
      // left out as well.
      if (!w->isVisibleTo(dialog) || qobject_cast<QTabBar*>(w->parentWidget())) continue;
      // The line edit inside a combo box or a spin box is passed over, because the outer control
      // is what is touched and measured.
      const bool field = qobject_cast<QLineEdit*>(w) && !qobject_cast<QComboBox*>(w->parentWidget()) &&
                         !qobject_cast<QAbstractSpinBox*>(w->parentWidget());
      if (field || qobject_cast<QAbstractButton*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QSpinBox*>(w)) {
        EXPECT_GE(w->height(), least) << w->objectName().toStdString();
      }
      if (auto* tabs = qobject_cast<QTabBar*>(w)) {
        for (int i = 0; i < tabs->count(); ++i) EXPECT_GE(tabs->tabRect(i).height(), least) << i;
      }
      if (auto* box = qobject_cast<QCheckBox*>(w); box && box->isEnabled()) {
        // A click two pixels from the corner has to switch the box. The old state is then put
        // back, so that the check leaves the dialog as it found it; a disabled box would ignore
        // the click and is not tried.
        const bool was = box->isChecked();
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(2, 2));
        EXPECT_NE(box->isChecked(), was) << box->objectName().toStdString() << " " << box->text().toStdString();
        box->setChecked(was);
      }
    }
  }

  // OK and Cancel lie inside the dialog, and the dialog inside the screen.
  static void ExpectButtonsOnScreen(QWidget* dialog) {
    const QRect screen = dialog->screen()->availableGeometry();
    EXPECT_LE(dialog->width(), screen.width());
    EXPECT_LE(dialog->height(), screen.height());
    for (const char* name : {"c1", "c2"}) {
      auto* button = dialog->findChild<QAbstractButton*>(name);
      // Either button may be missing from a dialog; just those present are checked.
      if (!button) continue;
      // A button's own position is relative to its parent, which may be a nested panel, so it is
      // mapped to the dialog before the comparison.
      const QRect inDialog(button->mapTo(dialog, QPoint(0, 0)), button->size());
      EXPECT_TRUE(dialog->rect().contains(inDialog)) << name;
    }
  }

  test::TempFolder folder_;
  // The application holds a pointer to this clock. Members are destroyed in reverse order, so it
  // has to stay declared above app_.
  ManualTickClock clock_{1000};
  std::unique_ptr<SettingsStore> settings_;
  std::unique_ptr<CKestraApp> app_;
  // Gathers over all the Run calls of one test and is not cleared between them.
  std::vector<std::string> messages_;
  bool pausedWhileOpen_ = false;
};

// The approach speed of 40 lies below the range 50 to 200, so the first OK brings a message and
// the sheet stays open with what was entered. The second answer corrects that one field; the hints
// switched off in the first answer must still be stored by the second OK.
TEST_F(DialogsTest, PreferencesStoreOnOkAfterTheRangeCheck) {
  ASSERT_TRUE(ShownAction(cmd::kPreferences)->isEnabled());
  QStringList tabs;
  QString title;
  RunCommand(cmd::kPreferences,
             {[&](QWidget* modal) {
                auto* sheet = qobject_cast<CPrefsSheet*>(modal);
                ASSERT_TRUE(sheet);
                title = sheet->windowTitle();
                auto* pages = Control<QTabWidget>(sheet, "preferencePages");
                for (int i = 0; i < pages->count(); ++i) tabs << pages->tabText(i);
                ExpectTouchSized(sheet);
                ExpectButtonsOnScreen(sheet);
                pages->setCurrentIndex(kPrefSwitches);
                Control<QCheckBox>(sheet, "c1021")->setChecked(false);  // hints
                Control<QSpinBox>(sheet, "c1056")->setValue(40);       // approach speed
                Press(sheet, "c1");
              },
              [&](QWidget* modal) {
                // Back from the range message, still on the same page.
                auto* sheet = qobject_cast<CPrefsSheet*>(modal);
                ASSERT_TRUE(sheet);
                EXPECT_EQ(sheet->ActivePage(), kPrefSwitches);
                Control<QSpinBox>(sheet, "c1056")->setValue(120);
                Press(sheet, "c1");
              }});
  EXPECT_TRUE(pausedWhileOpen_);
  EXPECT_EQ(title, "Preferences");
  EXPECT_EQ(tabs, QStringList({"Pref1", "Prefs2", "Prefs3", "Map", "Pages", "Plug-In", "Traffic"}));
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0], NumberRangeMessage(50, 200));
  // An OK has to reach the settings, the running document and view, and the file on disk. The
  // defaults passed here differ from the values expected, so an entry that was not stored fails
  // the check.
  EXPECT_EQ(settings_->GetInt("Options", "Approach", 0), 120);
  EXPECT_EQ(settings_->GetInt("Options", "ShowHints2", 1), 0);
  EXPECT_EQ(app_->Doc().Options().approach, 120);
  EXPECT_FALSE(app_->View().Pages().Options().showHints);
  EXPECT_NE(folder_.Read("kestra.ini").find("Options:Approach=120"), std::string::npos);
  EXPECT_FALSE(app_->View().TickLogic().Paused());

  // The next sheet opens at the page of that OK.
  int opened = -1;
  RunCommand(cmd::kPreferences, {[&](QWidget* modal) {
               opened = qobject_cast<CPrefsSheet*>(modal)->ActivePage();
               Press(modal, "c2");
             }});
  EXPECT_EQ(opened, kPrefSwitches);
}

TEST_F(DialogsTest, CancelledPreferencesLeaveKestraIniUnchanged) {
  // Saved once before reading, so that `before` is in the form Save writes. After the Cancel a
  // second Save would bring out any value that the sheet had left behind in the settings.
  settings_->Save();
  const std::string before = folder_.Read("kestra.ini");
  RunCommand(cmd::kPreferences, {[&](QWidget* sheet) {
               Control<QCheckBox>(sheet, "c1143")->setChecked(false);  // auto-set
               Control<QComboBox>(sheet, "c1015")->setCurrentText("COM3");
               Control<QCheckBox>(sheet, "c1173")->setChecked(true);
               Press(sheet, "c2");
             }});
  EXPECT_TRUE(messages_.empty());
  settings_->Save();
  EXPECT_EQ(folder_.Read("kestra.ini"), before);
  EXPECT_EQ(app_->Doc().Options().ignoreMagVar, 0);
}

TEST_F(DialogsTest, PortComboBoxesFollowAutoSetAndAPageWithoutPagesCannotBeLeft) {
  // Each variable starts with the opposite of what is expected, or with an impossible page, so the
  // test also fails if an answer is not run.
  bool portEnabledWithAutoSet = true;
  bool portEnabledWithoutAutoSet = false;
  int pageAfterRefusal = -1;
  RunCommand(cmd::kPreferences,
             {[&](QWidget* sheet) {
                portEnabledWithAutoSet = Control<QComboBox>(sheet, "c1015")->isEnabled();
                // The port box follows the auto-set box at once, without an OK. Auto-set is
                // switched on again afterwards, so the port page is back as it was before the test
                // moves to the next page.
                Control<QCheckBox>(sheet, "c1143")->setChecked(false);
                portEnabledWithoutAutoSet = Control<QComboBox>(sheet, "c1015")->isEnabled();
                Control<QCheckBox>(sheet, "c1143")->setChecked(true);
                auto* pages = Control<QTabWidget>(sheet, "preferencePages");
                pages->setCurrentIndex(kPrefPages);
                // With these eight boxes cleared no page is left selected. The change of tab comes
                // from the event loop, so that the refusal's message box opens after this answer
                // has returned and the poll can accept it.
                for (int id : {1184, 1187, 1188, 1186, 1191, 1189, 1190, 1192})
                  Control<QCheckBox>(sheet, QString("c%1").arg(id).toLatin1().constData())->setChecked(false);
                // Leaving the page is refused with a message; the sheet stays on it.
                QTimer::singleShot(0, pages, [pages] { pages->setCurrentIndex(kPrefPort); });
              },
              [&](QWidget* sheet) {
                pageAfterRefusal = qobject_cast<CPrefsSheet*>(sheet)->ActivePage();
                Press(sheet, "c2");
              }});
  EXPECT_TRUE(portEnabledWithoutAutoSet);
  EXPECT_FALSE(portEnabledWithAutoSet);
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0], "You have to select at-least one page!");
  EXPECT_EQ(pageAfterRefusal, kPrefPages);
}

// Typed numbers and places are checked when OK is pressed, and the message says what the
// field takes: an unknown start place and a speed that is no number keep the sheet open.
TEST_F(DialogsTest, UnknownStartPlaceAndAWordForASpeedAreRefused) {
  // Each refusal brings the sheet back to the front and so takes one more answer: the unknown
  // place, then the bad speed, then Cancel.
  RunCommand(cmd::kPreferences,
             {[&](QWidget* sheet) {
                Control<QTabWidget>(sheet, "preferencePages")->setCurrentIndex(kPrefAdvanced);
                Control<QComboBox>(sheet, "c1008")->setCurrentText("XYZZY");
                Press(sheet, "c1");
              },
              [&](QWidget* sheet) {
                // An empty place is accepted; otherwise its message would come up again and the
                // count of two below would not hold.
                Control<QComboBox>(sheet, "c1008")->setCurrentText("");
                Control<QTabWidget>(sheet, "preferencePages")->setCurrentIndex(kPrefPort);
                // The port box is disabled while auto-set is on, so that comes off before a port
                // and a speed are entered.
                Control<QCheckBox>(sheet, "c1143")->setChecked(false);
                Control<QComboBox>(sheet, "c1015")->setCurrentText("COM1");
                Control<QComboBox>(sheet, "c1016")->setCurrentText("abc");
                Press(sheet, "c1");
              },
              [&](QWidget* sheet) { Press(sheet, "c2"); }});
  ASSERT_EQ(messages_.size(), 2u);
  EXPECT_EQ(messages_[0], "XYZZY navaid not found!");
  EXPECT_EQ(messages_[1], "Invalid Speed 'abc'.");
}

TEST_F(DialogsTest, UserFixesAreMadeInTheEditorAndWrittenWhenTheListCloses) {
  ASSERT_TRUE(ShownAction(cmd::kEditUserFixes)->isEnabled());
  bool editEnabledWhenEmpty = true;
  QStringList listed;
  bool editEnabledAfter = false;
  // The windows come in this order: the list, the editor, the message about the name, the editor
  // again, the message that the fix was added, and the list again. Four answers serve this, as the
  // two messages are accepted by Run.
  RunCommand(cmd::kEditUserFixes,
             {[&](QWidget* list) {
                ASSERT_TRUE(qobject_cast<CUserFixListDialog*>(list));
                ExpectTouchSized(list);
                // Joined with "or", so that a single false proves both buttons disabled while the
                // list is empty.
                editEnabledWhenEmpty = Control<QPushButton>(list, "c1130")->isEnabled() ||
                                       Control<QPushButton>(list, "c1129")->isEnabled();
                Press(list, "c1128");  // New...
              },
              [&](QWidget* editor) {
                ASSERT_TRUE(qobject_cast<CUserFixEditDialog*>(editor));
                ExpectTouchSized(editor);
                ExpectButtonsOnScreen(editor);
                EXPECT_EQ(Control<QLineEdit>(editor, "c1126")->text(), "<AUTO>");
                // setText does not go through the key events that turn typed letters into
                // capitals, so small letters reach the check behind OK, which must refuse them.
                Control<QLineEdit>(editor, "c1126")->setText("home");
                Press(editor, "c1");
              },
              [&](QWidget* editor) {
                // Still open after "Invalid name!".
                Control<QLineEdit>(editor, "c1126")->setText("HOME");
                // Degrees, minutes and hundredths of a minute: 40, 52 and 52 make 40 degrees 52.52
                // minutes, or 40.8753 degrees. The longitude keeps the numbers the editor came up
                // with; only its side is set to west, which must make it negative.
                Control<QSpinBox>(editor, "c1120")->setValue(40);
                Control<QSpinBox>(editor, "c1121")->setValue(52);
                Control<QSpinBox>(editor, "c1122")->setValue(52);
                Control<QComboBox>(editor, "c1135")->setCurrentIndex(1);  // W
                Press(editor, "c1");
              },
              [&](QWidget* list) {
                auto* names = Control<QListWidget>(list, "c1127");
                for (int i = 0; i < names->count(); ++i) listed << names->item(i)->text();
                editEnabledAfter = Control<QPushButton>(list, "c1130")->isEnabled();
                Press(list, "c2");
              }});
  EXPECT_TRUE(pausedWhileOpen_);
  EXPECT_FALSE(editEnabledWhenEmpty);
  EXPECT_EQ(messages_, (std::vector<std::string>{"Invalid name!", "Added 'U.HOME'"}));
  EXPECT_EQ(listed, QStringList{"U.HOME"});
  EXPECT_TRUE(editEnabledAfter);
  // The list shows "U.HOME", while the document finds the fix by the same name with "f." in front.
  const FixRecord* home = app_->Doc().UserFixList().Find("f.U.HOME");
  ASSERT_TRUE(home);
  EXPECT_NEAR(home->position.lat * kDegPerRad, 40 + 52.52 / 60, 1e-9);
  EXPECT_LT(home->position.lon, 0);
  EXPECT_NE(folder_.Read("documents/UserFix.NDB").find("U.HOME"), std::string::npos);
}

TEST_F(DialogsTest, AFixInThePlanIsNotDeleted) {
  // The position is in radians: 0.7 and -1.3 are about 40.1 north and 74.5 west.
  ASSERT_EQ(app_->Doc().SetUserFix({}, std::string_view("HOME"), GeoPoint{0.7, -1.3}, false), "");
  app_->Doc().AppendToPlan("f.U.HOME");
  // The refused button press leaves the list open, and after the message it comes back for the
  // second answer, which closes it.
  RunCommand(cmd::kEditUserFixes, {[&](QWidget* list) { Press(list, "c1129"); },
                                   [&](QWidget* list) { Press(list, "c2"); }});
  EXPECT_EQ(messages_, (std::vector<std::string>{"Failed..fix in use!"}));
  EXPECT_TRUE(app_->Doc().UserFixList().Find("f.U.HOME"));
}

TEST_F(DialogsTest, OnATouchScreenTheFixListSpeaksOfATouchNotARightClick) {
  EXPECT_NE(MapFixHint(false).find("right-click"), std::string::npos);
  // Without this the test would prove nothing on a machine that has a touch screen already: the
  // wording must change because of the device created below.
  ASSERT_FALSE(HasTouchScreen());
  // The touch screen goes with the test: deleting it unregisters it.
  std::unique_ptr<QPointingDevice> screen(QTest::createTouchDevice());
  ASSERT_TRUE(HasTouchScreen());
  QString hint;
  RunCommand(cmd::kEditUserFixes, {[&](QWidget* list) {
               for (QLabel* label : list->findChildren<QLabel*>())
                 if (label->text().startsWith("Hint")) hint = label->text();
               Press(list, "c2");
             }});
  EXPECT_EQ(hint, "Hint:\nYou can also touch and hold the map to create fixes.");
  // Deleted here and not at the end of the scope, so that its removal can be checked too; the
  // tests that follow must not see a touch screen.
  screen.reset();
  EXPECT_FALSE(HasTouchScreen());
}

TEST_F(DialogsTest, AFixNameTypedInSmallLettersIsShownInCapitals) {
  QString typed;
  RunCommand(cmd::kEditUserFixes, {[&](QWidget* list) { Press(list, "c1128"); },
                                   [&](QWidget* editor) {
                                     auto* name = Control<QLineEdit>(editor, "c1126");
                                     // The field starts with "<AUTO>", which the typed letters
                                     // would otherwise join.
                                     name->clear();
                                     QTest::keyClicks(name, "home");
                                     typed = name->text();
                                     // The capitals come from the field itself; this hint makes an
                                     // on-screen keyboard offer them as well.
                                     EXPECT_TRUE(name->inputMethodHints() & Qt::ImhUppercaseOnly);
                                     Press(editor, "c2");
                                   },
                                   [&](QWidget* list) { Press(list, "c2"); }});
  EXPECT_EQ(typed, "HOME");
}

// The program over a small database of its own: Westchester County with two runways and
// its frequencies, and a VOR.
class DialogsWithData : public DialogsTest {
 protected:
  void PrepareData() override {
    NavDbWriter w;
    w.header.date = test::Today();
    // "KHPN-ID" ties the airport to its details, whose airportId has to be the same text.
    AirportRecord khpn = test::Airport("KHPN", test::Deg(41.067, -73.7076), "Westchester County", "KHPN-ID");
    // Differs from the 392 of the runway's low end on purpose of the checks: the airport sheet
    // must show the elevation of the end, not that of the field.
    khpn.elevation = 439;
    AirportDetails details;
    details.airportId = "KHPN-ID";
    RunwayRecord runway;
    runway.lowEndIdent = "16";
    runway.highEndIdent = "34";
    runway.length = 6549;
    runway.width = 150;
    runway.surface = 1;
    // The two ends lie opposite each other, so their headings differ by 180: 158 and 338.
    runway.lowEndPos = test::Deg(41.0776, -73.7134);
    runway.lowEndHeading = 158;
    runway.lowEndElev = 392;
    runway.highEndPos = test::Deg(41.0606, -73.7037);
    runway.highEndHeading = 338;
    details.runways.push_back(runway);
    FrequencyRecord tower;
    tower.type = FrequencyTypeFromShortName("TWR");
    tower.freq1 = 118.575;
    details.frequencies.push_back(tower);
    w.AddAirport(khpn, &details);
    w.AddNavaid(test::Vor("CMK", test::Deg(41.28, -73.58), 116.6f, "CARMEL"));
    // Written into the documents folder, which is on the search path, so the application loads it
    // at its start.
    folder_.Write("documents/test.ng2", w.Build());
    // The simulator starts over the airport.
    settings_->SetString("Options", "SimLat", "41.067", true);
    settings_->SetString("Options", "SimLon", "-73.7076", true);
  }
};

TEST_F(DialogsWithData, FindByNameFromTheRouteEntryPutsTheIdentifierIntoTheRoute) {
  ShownAction(cmd::kSimulator)->trigger();
  std::string firstResult;
  bool secondEnabled = true;
  QString route;
  RunCommand(cmd::kEnterRoute,
             {[&](QWidget* enter) {
                ASSERT_TRUE(qobject_cast<EnterPlanDialog*>(enter));
                Control<QPlainTextEdit>(enter, "routeEdit")->setPlainText("CMK");
                // setPlainText leaves the cursor at the start of the text. It is moved to the end
                // so that the identifier found comes after CMK.
                Control<QPlainTextEdit>(enter, "routeEdit")->moveCursor(QTextCursor::End);
                Press(enter, "find");
              },
              [&](QWidget* modal) {
                auto* find = qobject_cast<FindByNameDialog*>(modal);
                ASSERT_TRUE(find);
                ExpectTouchSized(find);
                ExpectButtonsOnScreen(find);
                EXPECT_FALSE(find->ResultButton(0)->isEnabled());
                // Typed in small letters; the database holds the name capitalised.
                find->NameField()->setText("westch");
                // The result arrives through the event loop some time after the text is set, and
                // its button is enabled when there is something to choose.
                ASSERT_TRUE(QTest::qWaitFor([find] { return find->ResultButton(0)->isEnabled(); }, 20000));
                firstResult = find->ResultButton(0)->ButtonText();
                secondEnabled = find->ResultButton(1)->isEnabled();
                // Clicked from the event loop, so that this answer has returned before the choice
                // closes the window and the route entry comes back for the third answer.
                QTimer::singleShot(0, find->ResultButton(0), &QAbstractButton::click);
              },
              [&](QWidget* enter) {
                route = Control<QPlainTextEdit>(enter, "routeEdit")->toPlainText();
                QTimer::singleShot(0, enter, [enter] { qobject_cast<QDialog*>(enter)->reject(); });
              }});
  // The fields are ended by bars. The distance is 0 because the simulator stands over the airport.
  EXPECT_EQ(firstResult, "a.KHPN|KHPN|ARPT|0 nm N|Westchester County|");
  EXPECT_FALSE(secondEnabled);
  EXPECT_EQ(route, "CMK KHPN");
  EXPECT_TRUE(messages_.empty());
}

TEST_F(DialogsWithData, AirportSheetShowsTheAirportAndGotoStartsTheApproach) {
  ShownAction(cmd::kSimulator)->trigger();
  ASSERT_TRUE(app_->Router().Update(dialog_cmd::kAirportInfo).enabled);
  QStringList tabs;
  QString ident, comm, length, elevation;
  // Run takes any way to start; here the router carries out the command directly, without a menu
  // action.
  Run([this] { app_->Router().Execute(dialog_cmd::kAirportInfo); },
      {[&](QWidget* modal) {
        auto* sheet = qobject_cast<CAirportSheet*>(modal);
        ASSERT_TRUE(sheet);
        EXPECT_TRUE(pausedWhileOpen_);
        EXPECT_EQ(sheet->windowTitle(), "Airport Info");
        for (int i = 0; i < sheet->Pages()->count(); ++i) tabs << sheet->Pages()->tabText(i);
        ExpectTouchSized(sheet);
        ExpectButtonsOnScreen(sheet);
        ident = Control<QLabel>(sheet, "c1044")->text();
        comm = Control<QPlainTextEdit>(sheet, "c1028")->toPlainText();
        // Pages count from 0, so 2 is "Runway". One runway gives two entries in the box of ends,
        // and entry 0 is the low end, 16, whose elevation and approach are checked below.
        sheet->Pages()->setCurrentIndex(2);
        auto* ends = Control<QComboBox>(sheet, "c1041");
        EXPECT_EQ(ends->count(), 2);
        ends->setCurrentIndex(0);
        length = Control<QLabel>(sheet, "c1046")->text();
        elevation = Control<QLabel>(sheet, "c1048")->text();
        Press(sheet, "c1042");  // Goto
      }});
  EXPECT_EQ(tabs, QStringList({"Overview", "Comm", "Runway"}));
  EXPECT_EQ(ident, "KHPN");
  EXPECT_EQ(comm, "TWR\tTOWER\n\t118.575 MHz\n\n");
  // 6549 ft times 0.3048 is 1996.1, shown as 1996 metres.
  EXPECT_EQ(length, "6549 ft / 1996 mt");
  EXPECT_EQ(elevation, "392 ft msl");
  EXPECT_TRUE(app_->Doc().Leg().approachMode);
  // Goto takes the runway end chosen in the box, not just the airport.
  EXPECT_EQ(app_->Doc().Leg().activeIdent, "KHPN 16");
}

// Picks the row of the identifiers offered that begins with `ident`, as a finger does.
void PickOffered(QWidget* field, const QString& ident) {
  auto* completer = field->findChild<IdentifierCompleter*>();
  ASSERT_TRUE(completer);
  QAbstractItemView* popup = completer->Completer()->popup();
  ASSERT_TRUE(popup->isVisible());
  for (int row = 0; row < popup->model()->rowCount(); ++row) {
    const QModelIndex index = popup->model()->index(row, 0);
    // The blank after the identifier keeps a shorter one from matching a longer one: "CM " does
    // not fit the row "CMK   VOR 116.6".
    if (!index.data().toString().startsWith(ident + " ")) continue;
    // An item view takes the mouse on its viewport, and visualRect is given in the viewport's
    // coordinates.
    QTest::mouseClick(popup->viewport(), Qt::LeftButton, {}, popup->visualRect(index).center());
    return;
  }
  ADD_FAILURE() << "not offered: " << ident.toStdString();
}

TEST_F(DialogsWithData, TheRouteOffersTheIdentifiersOfTheWordTyped) {
  ShownAction(cmd::kSimulator)->trigger();
  QString typed, route;
  QStringList offered, afterSpace;
  RunCommand(cmd::kEnterRoute, {[&](QWidget* enter) {
               auto* edit = Control<QPlainTextEdit>(enter, "routeEdit");
               edit->clear();
               // Typed as keys, which turns the letters into capitals and brings up the offers.
               // They are for the last word alone: "KH" gives the airport, and CMK is not among
               // them.
               QTest::keyClicks(edit, "cmk kh");
               typed = edit->toPlainText();
               offered = edit->findChild<IdentifierCompleter*>()->Offered();
               PickOffered(edit, "KHPN");
               // Read before the next key, so the blank at the end of the expected route was put
               // there by the pick itself. The blank typed after it begins another word that is
               // still empty.
               route = edit->toPlainText();
               QTest::keyClicks(edit, " ");
               afterSpace = edit->findChild<IdentifierCompleter*>()->Offered();
               QTimer::singleShot(0, enter, [enter] { qobject_cast<QDialog*>(enter)->reject(); });
             }});
  EXPECT_EQ(typed, "CMK KH");
  EXPECT_EQ(offered, QStringList{"KHPN   ARPT   0 nm N   Westchester County"});
  EXPECT_EQ(route, "CMK KHPN ");
  EXPECT_TRUE(afterSpace.empty()) << "nothing is offered for an empty word";
}

TEST_F(DialogsWithData, TheStartPlaceTakesAnOfferedIdentifierAndItsPosition) {
  QString typed, lat, lon;
  QStringList offered;
  RunCommand(cmd::kPreferences, {[&](QWidget* modal) {
               auto* sheet = qobject_cast<CPrefsSheet*>(modal);
               ASSERT_TRUE(sheet);
               Control<QTabWidget>(sheet, "preferencePages")->setCurrentIndex(kPrefAdvanced);
               auto* place = Control<QComboBox>(sheet, "c1008");
               // The completer belongs to the line edit inside the combo box, so the keys and the
               // search for it both go there.
               QTest::keyClicks(place->lineEdit(), "cm");
               typed = place->currentText();
               offered = place->lineEdit()->findChild<IdentifierCompleter*>()->Offered();
               PickOffered(place->lineEdit(), "CMK");
               // The pick alone fills in both coordinates, before any OK. They are those given to
               // CMK in PrepareData, 41.28 and -73.58.
               lat = Control<QLineEdit>(sheet, "c1051")->text();
               lon = Control<QLineEdit>(sheet, "c1052")->text();
               Press(sheet, "c2");
             }});
  EXPECT_EQ(typed, "CM");
  ASSERT_EQ(offered.size(), 1);
  // Only the front of the row is compared: the identifier, the kind and the frequency.
  EXPECT_TRUE(offered[0].startsWith("CMK   VOR 116.6   ")) << offered[0].toStdString();
  EXPECT_TRUE(lat.startsWith("41.28")) << lat.toStdString();
  EXPECT_TRUE(lon.startsWith("-73.58")) << lon.toStdString();
}

}  // namespace
}  // namespace kestra
