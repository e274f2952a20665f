/*
 * Runs the preferences sheet without a window: a PreferencesCycle works on a real document, a
 * settings store over a temporary kestra.ini, and a view that only records calls. Most tests call
 * Open with the text of an ini file, copy Initial(), change the copy and hand it to Apply, then
 * look for the result in the document's options, the store, the file and the view's counters. The
 * checks that keep a page from being left need only the values, so they go through
 * FirstFailingPage without an Apply. The page of the last OK is static state shared by all cycles,
 * which is why Open resets it.
 */
#include <gtest/gtest.h>

#include <functional>

#include "app/dialogs/PreferenceValues.h"
#include "app/dialogs/PreferencesCycle.h"
#include "core/ProcessState.h"
#include "core/StringTable.h"
#include "core/Units.h"
#include "nav/DocumentFixture.h"
#include "navdb/BinaryDatabaseSet.h"
#include "navdb/writer/NavDbWriter.h"
#include "gps/PseudoTerminal.h"
#include "plugins/TestPlugins.h"
#include "plugins/VantaModule.h"

namespace kestra {
namespace {

// The view side, recording what it was asked to do.
class RecordingView : public PreferenceView {
 public:
  int DefaultPage() const override { return page; }
  int DefaultRange() const override { return range; }
  // A negative argument leaves that value alone, so a call with (-1, 25) changes the range and
  // keeps the page.
  void SetDefaultPageAndRange(int p, int r) override {
    if (p >= 0) page = p;
    if (r >= 0) range = r;
  }
  void ReadOptions() override { ++optionsRead; }
  void RebuildMap() override { ++mapRebuilds; }
  void RebuildColours() override { ++colourRebuilds; }
  void RebuildFonts() override { ++fontRebuilds; }

  // These start values come back as defaultPage and defaultRange in FillsFromTheOptions, which
  // shows that the sheet takes both from the view and not from kestra.ini.
  int page = kPageEfis;
  int range = 65;
  int optionsRead = 0, mapRebuilds = 0, colourRebuilds = 0, fontRebuilds = 0;
};

// A document over a kestra.ini of the test's own.
class PreferencesTest : public test::DocumentFixture {
 protected:
  // Can be called repeatedly within one test, as the table of changed options does for each row;
  // every call starts from a new document, and only the view's counters carry on.
  void Open(const std::string& ini) {
    // A document going away writes its layer settings: it goes before the file is read.
    cycle.reset();
    doc.reset();
    dir.Write("kestra.ini", ini);
    settings.Open("kestra.ini", dir.Path());
    settings.Load(dir.File("kestra.ini"));
    // The last page outlives any one cycle. Without this reset an Apply in an earlier test would
    // decide what OpeningPage returns in a later one.
    PreferencesCycle::ResetLastPage();
    // The document is made after the load, so that it starts from the options just written to the
    // file.
    MakeDoc();
    cycle = std::make_unique<PreferencesCycle>(*doc, settings, colors, view);
  }
  std::string Ini() const { return dir.Read("kestra.ini"); }

  ColorTable colors;
  RecordingView view;
  // Declared last and therefore destroyed first, while the view it calls and the base class's
  // document still exist.
  std::unique_ptr<PreferencesCycle> cycle;
};

TEST_F(PreferencesTest, FillsFromTheOptions) {
  // Text entries have a dot after the section name and number entries a colon, so Options.Port is
  // read as a string and Options:GsUnit as an integer.
  Open("Options.Port=COM3:,4800,N,8,1\r\nOptions:MinObsHt=-1\r\nOptions:IntelliBdryAlt=0\r\n"
       "Options:Approach=90\r\nOptions:DisplayPages=144\r\nOptions:GsUnit=2\r\n");
  const PreferenceValues& v = cycle->Initial();
  EXPECT_FALSE(v.autoSetPort);
  EXPECT_EQ(v.port, "COM3");
  EXPECT_EQ(v.speed, "4800");
  // Unchecked boxes show the usual numbers.
  EXPECT_FALSE(v.obstaclesShown);
  // The stored -1 marks obstacles as off and is not a height: it becomes an unchecked box with 5
  // beside it. In the same way the stored 0 of IntelliBdryAlt becomes an unchecked box with 2000.
  EXPECT_EQ(v.minObsHt, 5);
  EXPECT_FALSE(v.intelliAirspace);
  EXPECT_EQ(v.intelliAltitude, 2000);
  EXPECT_EQ(v.approach, 90);
  EXPECT_EQ(v.displayPages, 144);
  EXPECT_EQ(v.gsUnit, 2);
  EXPECT_EQ(v.defaultPage, kPageEfis);
  EXPECT_EQ(v.defaultRange, 65);
  EXPECT_EQ(v.scheme, "<Default>");
}

TEST_F(PreferencesTest, EmptyPortMeansAutoSetAndOkKeepsItWithoutClosingTheReceiver) {
  Open("");
  EXPECT_TRUE(cycle->Initial().autoSetPort);
  doc->Supervisor().SetPortSetting("marker");  // shows whether the preferences touched it
  // The values go back exactly as they were shown, which is what pressing OK on an untouched sheet
  // amounts to.
  cycle->Apply(cycle->Initial(), kPrefPort);
  EXPECT_EQ(doc->Options().port, "");
  EXPECT_EQ(doc->Supervisor().PortSetting(), "marker");
  // The fallback "unset" would come back if the entry were missing, so an empty result proves that
  // the entry exists and is empty.
  EXPECT_EQ(settings.GetString("Options", "Port", "unset"), "");
}

TEST_F(PreferencesTest, ChosenPortIsStoredAndUsedAtTheNextOpening) {
  Open("");
  PreferenceValues v = cycle->Initial();
  v.autoSetPort = false;
  // Typed in small letters on purpose: the stored setting has the name in capitals, and the speed
  // is joined to it with the fixed tail ",N,8,1".
  v.port = "com3";
  v.speed = "4800";
  cycle->Apply(v, kPrefPort);
  EXPECT_EQ(settings.GetString("Options", "Port", ""), "COM3:,4800,N,8,1");
  EXPECT_EQ(doc->Supervisor().PortSetting(), "COM3:,4800,N,8,1");
  EXPECT_EQ(doc->Supervisor().ScanIndex(), -1);
  // The test never calls Save, so finding the line in the file shows that Apply writes kestra.ini
  // itself.
  EXPECT_NE(Ini().find("Options.Port=COM3:,4800,N,8,1"), std::string::npos);
}

TEST_F(PreferencesTest, EveryChangedOptionIsStoredOnOk) {
  // One row changes one thing in the sheet and names the line that must follow from it; the text
  // in what only labels a failure.
  struct Case {
    const char* what;
    std::function<void(PreferenceValues&)> change;
    const char* entry;  // the line kestra.ini holds afterwards
  };
  // Some rows store something other than the value typed. flightLogSpeed has two rows because it
  // feeds both LogStartVal and LogEndVal. The mask row sets bit 0 and expects 134088703, where the
  // remaining bits are the defaults of an empty file. The page mask 0x90 is written in decimal as
  // 144, and the latitude "41.5" is written with six decimals as 41.500000.
  const Case cases[] = {
      {"ignore variation", [](PreferenceValues& v) { v.ignoreMagVar = true; }, "Options:IgnoreMagVar=1"},
      {"obstacles off", [](PreferenceValues& v) { v.obstaclesShown = false; }, "Options:MinObsHt=-1"},
      {"obstacle height", [](PreferenceValues& v) { v.minObsHt = 12; }, "Options:MinObsHt=12"},
      {"distance unit", [](PreferenceValues& v) { v.gsUnit = 1; }, "Options:GsUnit=1"},
      {"altitude unit", [](PreferenceValues& v) { v.altUnit = 1; }, "Options:AltUnit=1"},
      {"auto sequence", [](PreferenceValues& v) { v.autoSequence = true; }, "Options:AutoSequence=1"},
      {"hints", [](PreferenceValues& v) { v.showHints = false; }, "Options:ShowHints2=0"},
      {"icons", [](PreferenceValues& v) { v.icon = true; }, "Options:Icon=1"},
      {"auto zoom", [](PreferenceValues& v) { v.autozoom = false; }, "Options:Autozoom=0"},
      {"auto view", [](PreferenceValues& v) { v.autoview = false; }, "Options:Autoview=0"},
      {"rotate", [](PreferenceValues& v) { v.rotateNavaids = false; }, "Options:RotateNavaids=0"},
      {"high", [](PreferenceValues& v) { v.highNavaids = true; }, "Options:HighNavaids=1"},
      {"vrp", [](PreferenceValues& v) { v.vrpNavaids = true; }, "Options:VRPNavaids=1"},
      {"gear", [](PreferenceValues& v) { v.gearWarning = true; }, "Options:GearWarning=1"},
      {"approach speed", [](PreferenceValues& v) { v.approach = 120; }, "Options:Approach=120"},
      {"auto approach", [](PreferenceValues& v) { v.autoApprMode = false; }, "Options:AutoApprMode=0"},
      {"intelli 1500",
       [](PreferenceValues& v) {
         // With the box checked the number itself is stored, here 1500.
         v.intelliAirspace = true;
         v.intelliAltitude = 1500;
       },
       "Options:IntelliBdryAlt=1500"},
      {"intelli off",
       [](PreferenceValues& v) {
         // The unchecked box wins over the number beside it: 1500 is still in the field, yet 0 is
         // stored.
         v.intelliAirspace = false;
         v.intelliAltitude = 1500;
       },
       "Options:IntelliBdryAlt=0"},
      {"guidance", [](PreferenceValues& v) { v.approachGuidance = false; }, "Options:ApprMode=0"},
      {"private airports", [](PreferenceValues& v) { v.privateAirports = true; }, "Options:DisplayPrivAirports=1"},
      {"flight log", [](PreferenceValues& v) { v.flightLog = false; }, "Options:LogEnable=0"},
      {"log speed start", [](PreferenceValues& v) { v.flightLogSpeed = 40; }, "Options:LogStartVal=40"},
      {"log speed end", [](PreferenceValues& v) { v.flightLogSpeed = 40; }, "Options:LogEndVal=40"},
      {"icao prefix", [](PreferenceValues& v) { v.icaoPrefix = "E"; }, "Options.IcaoPrefix=E"},
      {"map off", [](PreferenceValues& v) { v.mapMask |= 1; }, "Options:MapMask2=134088703"},
      {"map pref", [](PreferenceValues& v) { v.mapPref = 1; }, "Options:MapPref=1"},
      {"relative terrain", [](PreferenceValues& v) { v.altMode = 1; }, "Options:AltMode=1"},
      {"pages", [](PreferenceValues& v) { v.displayPages = 0x90; }, "Options:DisplayPages=144"},
      {"font size", [](PreferenceValues& v) { v.fontSize = 1; }, "Options:FontSize=1"},
      {"font face", [](PreferenceValues& v) { v.fontFace = "DejaVu Sans"; }, "Options.SysFont=DejaVu Sans"},
      {"scheme", [](PreferenceValues& v) { v.scheme = "<Night-Flight>"; }, "Options.SchemeFile=<Night-Flight>"},
      {"sim start", [](PreferenceValues& v) { v.simLat = "41.5"; }, "Options.SimLat=41.500000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each row starts again from an empty file, so a line left by an earlier row cannot satisfy a
    // later one.
    Open("");
    PreferenceValues v = cycle->Initial();
    c.change(v);
    // Apply is meant for values that every page accepts; this stops a row whose change the sheet
    // would have refused.
    ASSERT_EQ(FirstFailingPage(v), -1);
    cycle->Apply(v, kPrefPort);
    // The line end is part of the search, because "Options:FontSize=1" alone would also be found
    // in "Options:FontSize=12".
    EXPECT_NE(Ini().find(std::string(c.entry) + "\r\n"), std::string::npos) << Ini();
    // The next opening shows what was stored.
    SettingsStore reread;
    reread.Open("kestra.ini", dir.Path());
    // A second store reads the file from disk. Comparing all entries catches one that was changed
    // in memory but not written, or that reads back differently.
    EXPECT_EQ(reread.Entries(), settings.Entries());
  }
}

TEST_F(PreferencesTest, OptionsTakeEffectAtOnce) {
  Open("");
  PreferenceValues v = cycle->Initial();
  v.gsUnit = 2;
  v.autoSequence = true;
  // Bit 3 is set in the default mask (134088703 in the table above ends in binary 1111), so
  // clearing it is a real change and has to lead to a map rebuild.
  v.mapMask &= ~(1 << 3);
  v.fontSize = -1;
  v.defaultPage = kPageHsi;
  v.defaultRange = 25;
  // The plan exists before Apply, so the check below shows that the new auto sequence choice
  // reaches a plan already loaded and not just later ones. With no plan the lambda gives false and
  // the test fails.
  doc->AppendToPlan("f.AAA");
  cycle->Apply(v, kPrefMap);
  EXPECT_EQ(doc->Options().Unit(), DistanceUnit::kKilometres);
  EXPECT_TRUE(doc->Options().autoSequence);
  EXPECT_TRUE(doc->ReadPlan([](const FlightPlan* plan) { return plan && plan->autoSequence; }));
  // Several values changed in one OK, yet each kind of rebuild and the reading of the options
  // happen once.
  EXPECT_EQ(view.mapRebuilds, 1);
  EXPECT_EQ(view.fontRebuilds, 1);
  EXPECT_EQ(view.optionsRead, 1);
  // Apply sees the view only through PreferenceView, so the new page and range can have arrived
  // only through SetDefaultPageAndRange.
  EXPECT_EQ(view.page, kPageHsi);
  EXPECT_EQ(view.range, 25);
}

TEST_F(PreferencesTest, UnchangedSheetRebuildsNothing) {
  // The mask is not the default one, so a sheet that compared with the defaults instead of the
  // values loaded would rebuild the map here.
  Open("Options:MapMask2=12\r\nOptions.SimLat=41.066\r\nOptions.SimLon=-73.707\r\n");
  cycle->Apply(cycle->Initial(), kPrefPort);
  EXPECT_EQ(view.mapRebuilds, 0);
  EXPECT_EQ(view.fontRebuilds, 0);
  EXPECT_EQ(view.colourRebuilds, 0);
  // The start position shown and confirmed is the one stored, to the last digit.
  EXPECT_EQ(settings.GetString("Options", "SimLat", ""), "41.066");
  EXPECT_EQ(settings.GetString("Options", "SimLon", ""), "-73.707");
}

TEST_F(PreferencesTest, CancelLeavesKestraIniAsItWas) {
  Open("Options:Approach=90\r\nOptions.Port=COM2:,9600,N,8,1\r\n");
  // The file as the program would write it with the sheet open: reading the options brought
  // in their defaults.
  settings.Save();
  const std::string before = Ini();
  // This is a copy. The changes below stay in it and reach nothing else unless it is given to
  // Apply.
  PreferenceValues v = cycle->Initial();
  v.approach = 150;
  v.autoSetPort = true;
  v.displayPages = 0;
  // The sheet was cancelled: the values are dropped and nothing is applied.
  cycle.reset();
  // If one of the dropped values had found its way into the store, this save would carry it to the
  // file and the comparison would fail.
  settings.Save();
  EXPECT_EQ(Ini(), before);
  EXPECT_EQ(doc->Options().approach, 90);
  EXPECT_EQ(doc->Options().port, "COM2:,9600,N,8,1");
}

// FirstFailingPage returns the page that has to stay open and puts its message in error, or
// returns -1 when all pages can be left.
TEST_F(PreferencesTest, PagesThatCannotBeLeft) {
  Open("");
  struct Case {
    const char* what;
    std::function<void(PreferenceValues&)> change;
    int page;
    std::string error;
  };
  // Each row breaks one rule. The numbers lie outside their ranges: 40 and 201 for 50 to 200, and
  // -2 for -1 to 99999, where -1 is still allowed. Text that is no number and a number out of
  // range have separate messages, so "north" is invalid while 1e308, which does parse, is out of
  // range.
  const Case cases[] = {
      {"no port",
       [](PreferenceValues& v) {
         v.autoSetPort = false;
         v.port = "";
         v.speed = "4800";
       },
       kPrefPort, LoadString(strings::kSelectPortAndBaud)},
      {"no speed",
       [](PreferenceValues& v) {
         v.autoSetPort = false;
         v.port = "COM1";
         v.speed = "";
       },
       kPrefPort, LoadString(strings::kSelectPortAndBaud)},
      {"approach 40", [](PreferenceValues& v) { v.approach = 40; }, kPrefSwitches, NumberRangeMessage(50, 200)},
      {"approach 201", [](PreferenceValues& v) { v.approach = 201; }, kPrefSwitches, NumberRangeMessage(50, 200)},
      {"log speed -2", [](PreferenceValues& v) { v.flightLogSpeed = -2; }, kPrefSwitches,
       NumberRangeMessage(-1, 99999)},
      {"latitude text", [](PreferenceValues& v) { v.simLat = "north"; }, kPrefAdvanced,
       "Invalid Latitude 'north'."},
      {"latitude 91", [](PreferenceValues& v) { v.simLat = "91"; }, kPrefAdvanced,
       "Latitude must be from -90 to 90 degrees."},
      {"latitude 1e308", [](PreferenceValues& v) { v.simLat = "1e308"; }, kPrefAdvanced,
       "Latitude must be from -90 to 90 degrees."},
      {"longitude 181", [](PreferenceValues& v) { v.simLon = "181"; }, kPrefAdvanced,
       "Longitude must be from -180 to 180 degrees."},
      {"unknown start place",
       [](PreferenceValues& v) {
         // The values cannot look a place up by themselves, so the outcome of the search travels
         // with them in simPlaceFound.
         v.simPlace = "XYZZY";
         v.simPlaceFound = false;
       },
       kPrefAdvanced, "XYZZY navaid not found!"},
      {"speed text",
       [](PreferenceValues& v) {
         v.autoSetPort = false;
         v.port = "COM1";
         v.speed = "abc";
       },
       kPrefPort, "Invalid Speed 'abc'."},
      {"speed 10",
       [](PreferenceValues& v) {
         v.autoSetPort = false;
         v.port = "COM1";
         v.speed = "10";
       },
       kPrefPort, "Speed must be from 300 to 4000000 baud."},
      {"no page shown", [](PreferenceValues& v) { v.displayPages = 0xFF; }, kPrefPages,
       LoadString(strings::kSelectOnePage)},
      {"no module port",
       [](PreferenceValues& v) {
         v.pluginLoaded = true;
         v.gyroConn = 1;
         // A port of blanks counts as no port at all.
         v.portGyro = " ";
         v.baudGyro = "115200";
       },
       kPrefPlugIn, LoadString(strings::kSelectPortAndBaud)},
      {"no module speed",
       [](PreferenceValues& v) {
         v.pluginLoaded = true;
         v.gyroConn = 1;
         v.portGyro = "COM2";
         v.baudGyro = "";
       },
       kPrefPlugIn, LoadString(strings::kSelectPortAndBaud)},
      {"module on the receiver's port",
       [](PreferenceValues& v) {
         // Port names are compared without regard to case, so "com1" clashes with "COM1". The
         // clash is reported on the module's page, not on the receiver's.
         v.pluginLoaded = true;
         v.gyroConn = 1;
         v.autoSetPort = false;
         v.port = "COM1";
         v.speed = "4800";
         v.portGyro = "com1";
         v.baudGyro = "115200";
       },
       kPrefPlugIn, SharedPortMessage("COM1")},
      {"no traffic port",
       [](PreferenceValues& v) {
         v.traffic.source = TrafficOptions::Source::kOwnPort;
         v.traffic.port = "";
       },
       kPrefTraffic, "Please enter the port of the traffic receiver."},
      {"a bad traffic port",
       [](PreferenceValues& v) {
         v.traffic.source = TrafficOptions::Source::kOwnPort;
         // Port numbers end at 65535, so 99999 is refused although the rest of the address is well
         // formed.
         v.traffic.port = "gdl90://:99999";
       },
       kPrefTraffic, "Traffic port: bad port number 99999"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new copy for each row keeps the fault of one row out of the next, so the page returned
    // belongs to this row's fault.
    PreferenceValues v = cycle->Initial();
    c.change(v);
    std::string error;
    EXPECT_EQ(FirstFailingPage(v, &error), c.page);
    EXPECT_EQ(error, c.error);
    // Two empty strings would also compare equal above, for instance if a message could not be
    // loaded.
    EXPECT_FALSE(c.error.empty());
  }
  // An unchecked intelli box does not check its number; the Nav-Table bit alone is no page.
  PreferenceValues v = cycle->Initial();
  v.intelliAltitude = -5;
  // A set bit hides its page. 0x17F leaves bit 7 clear, so one page is still shown and the sheet
  // passes; 0xFF in the table hides the eight pages, and the clear bit 8 does not count as a page
  // shown.
  v.displayPages = 0x17F;
  EXPECT_EQ(FirstFailingPage(v), -1);
  // The module's port matters only while the module is connected and its library loaded.
  v.portGyro = "";
  v.pluginLoaded = true;
  v.gyroConn = 0;
  EXPECT_EQ(FirstFailingPage(v), -1);
  // The two conditions are turned off one at a time, because either of them alone must be enough
  // to make the empty port harmless.
  v.gyroConn = 1;
  v.pluginLoaded = false;
  EXPECT_EQ(FirstFailingPage(v), -1);
  // The receiver's port is free for the module when the receiver is read through it or the
  // module is off.
  v.pluginLoaded = true;
  // gyroConn is still set to 0 or 1 by hand from here on: it is 1 from above, so at first only
  // viaGyro = 1 keeps the shared COM2 from being refused. Afterwards viaGyro is 0 and the
  // disconnected module does the same.
  v.autoSetPort = false;
  v.port = v.portGyro = "COM2";
  v.speed = v.baudGyro = "4800";
  v.viaGyro = 1;
  EXPECT_EQ(FirstFailingPage(v), -1);
  v.viaGyro = 0;
  v.gyroConn = 0;
  EXPECT_EQ(FirstFailingPage(v), -1);
}

TEST_F(PreferencesTest, TrafficChoicesReachTheDocumentAndTheSettings) {
  Open("Options:TrafficBand=2700\r\n");
  PreferenceValues v = cycle->Initial();
  EXPECT_EQ(v.traffic.source, TrafficOptions::Source::kReceiverPort);
  EXPECT_EQ(v.traffic.bandFt, 2700);
  EXPECT_TRUE(v.traffic.alertsOn);
  v.traffic.source = TrafficOptions::Source::kOwnPort;
  v.traffic.port = "gdl90://:4000";
  v.traffic.bandFt = 0;
  v.traffic.alertsOn = false;
  cycle->Apply(v, kPrefTraffic);
  EXPECT_EQ(doc->Traffic().Options().source, TrafficOptions::Source::kOwnPort);
  EXPECT_EQ(doc->Traffic().Options().port, "gdl90://:4000");
  EXPECT_FALSE(doc->Traffic().Options().alertsOn);
  // kOwnPort is stored as the number 2, so the values of this enumeration are part of the file
  // format and cannot be reordered freely.
  EXPECT_EQ(settings.GetInt("Options", "TrafficSource", -1), 2);
  EXPECT_EQ(settings.GetString("Options", "TrafficPort", ""), "gdl90://:4000");
  // A band of 0 is a real choice. The fallback -1 tells a stored 0 from a missing entry, here and
  // for the alerts.
  EXPECT_EQ(settings.GetInt("Options", "TrafficBand", -1), 0);
  EXPECT_EQ(settings.GetInt("Options", "TrafficAlerts", -1), 0);
}

TEST_F(PreferencesTest, AttitudeModuleValuesCountOnlyWithItsLibrary) {
  test::PseudoTerminal pty;
  ASSERT_TRUE(pty.Ok());
  // The receiver's port names a device that does not exist, while the module's port is the
  // pseudo-terminal, which can really be opened.
  Open("Options.Port=/dev/kestra-test-no-such-port:,4800,N,8,1\r\nOptions.PortGyro=" + pty.SlavePath() +
       "\r\nOptions.BaudGyro=57600\r\nOptions:GyroConn=1\r\n");
  EXPECT_FALSE(cycle->Initial().pluginLoaded);
  EXPECT_EQ(cycle->Initial().pluginVersion, "n/a");
  PreferenceValues v = cycle->Initial();
  // No library is loaded yet, so the module's values must be passed over by Apply: the port stays
  // as it was in the document and the store, and the process-wide connected flag keeps the 1 from
  // the file.
  v.portGyro = "COM5";
  v.gyroConn = 0;
  cycle->Apply(v, kPrefPlugIn);
  EXPECT_EQ(doc->Options().portGyro, pty.SlavePath());
  EXPECT_EQ(settings.GetString("Options", "PortGyro", ""), pty.SlavePath());
  EXPECT_EQ(ProcessState::Get().gyroConnected.load(), 1);

  VantaModule module(test::TestPluginSetup(test::TestPluginFolder("good")));
  doc->SetAttitudeModule(&module);
  doc->ConnectionStatus(true);  // opens the module's port on the pseudo-terminal
  ASSERT_EQ(doc->ConnectionStatus(true).find("Vanta Port Open Error"), std::string::npos);
  // A new cycle stands for opening the sheet again, now with a module present.
  cycle = std::make_unique<PreferencesCycle>(*doc, settings, colors, view);
  EXPECT_TRUE(cycle->Initial().pluginLoaded);
  EXPECT_EQ(cycle->Initial().pluginVersion, "1.0");
  EXPECT_EQ(cycle->Initial().baudGyro, "57600");
  v = cycle->Initial();
  // A device that cannot be opened makes the change visible: had the old port stayed open, the
  // link would report no error.
  v.portGyro = "/dev/kestra-test-no-such-module";
  v.baudGyro = "115200";
  v.viaGyro = 1;
  cycle->Apply(v, kPrefPlugIn);
  EXPECT_EQ(settings.GetString("Options", "PortGyro", ""), "/dev/kestra-test-no-such-module");
  EXPECT_EQ(settings.GetString("Options", "BaudGyro", ""), "115200");
  EXPECT_EQ(settings.GetInt("Options", "ViaGyro", 0), 1);
  // The old port was closed, so the next look at the link opens the new one.
  EXPECT_EQ(doc->ConnectionStatus(true).rfind("Vanta Port Open Error", 0), 0u);
  // The module lives on this function's stack but the document belongs to the fixture and lasts
  // longer, so the pointer is taken back first.
  doc->SetAttitudeModule(nullptr);
}

TEST_F(PreferencesTest, NextSheetOpensAtThePageOfTheLastOk) {
  Open("");
  // Before any OK the argument decides between the port page and the plug-in page; after one, the
  // remembered page wins for both values.
  EXPECT_EQ(PreferencesCycle::OpeningPage(false), kPrefPort);
  EXPECT_EQ(PreferencesCycle::OpeningPage(true), kPrefPlugIn);
  cycle->Apply(cycle->Initial(), kPrefMap);
  EXPECT_EQ(PreferencesCycle::OpeningPage(false), kPrefMap);
  EXPECT_EQ(PreferencesCycle::OpeningPage(true), kPrefMap);
}

TEST_F(PreferencesTest, StartPositionFromADatabaseOrAnIdentifier) {
  AddAirport("KHPN", test::Deg(41.067, -73.7076), 439);
  NavDbWriter w;
  w.header.date = 20991231;
  w.header.defaultLat = 40.5;
  w.header.defaultLon = -74.25;
  ASSERT_EQ(db.BinarySet().AddFile(dir.Write("usa_east.ng2", w.Build())), "");
  Open("");
  // The database is listed by its file name without the extension.
  EXPECT_EQ(cycle->DatabaseNames(), std::vector<std::string>{"usa_east"});
  using Position = std::optional<std::pair<std::string, std::string>>;
  // A database name, in any case, gives the default position from that file's header; otherwise
  // the text is looked up as an identifier, as with khpn. An unknown or empty text gives no
  // position instead of 0, 0.
  EXPECT_EQ(cycle->StartPositionOf("USA_EAST"), Position({"40.5", "-74.25"}));
  EXPECT_EQ(cycle->StartPositionOf("khpn"), Position({"41.067", "-73.7076"}));
  EXPECT_EQ(cycle->StartPositionOf("NOWHERE"), std::nullopt);
  EXPECT_EQ(cycle->StartPositionOf(""), std::nullopt);
}

TEST(PortSettingTest, SplitsAndComposesTheSetting) {
  struct Case {
    const char* setting;
    const char* port;
    const char* speed;
  };
  // The tcp address contains colons of its own, so a setting cannot simply be cut at the first
  // one: the address stays whole as the port and the speed is empty. A short setting such as
  // "COM1:,9600" still yields both parts.
  for (const Case& c : {Case{"COM3:,4800,N,8,1", "COM3", "4800"}, Case{"COM12:,115200,N,8,1", "COM12", "115200"},
                        Case{"COM1:,9600", "COM1", "9600"}, Case{"", "", ""},
                        Case{"tcp://receiver.local:2947", "tcp://receiver.local:2947", ""}}) {
    std::string port, speed;
    SplitPortSetting(c.setting, port, speed);
    EXPECT_EQ(port, c.port) << c.setting;
    EXPECT_EQ(speed, c.speed) << c.setting;
  }
  PreferenceValues v;
  v.autoSetPort = false;
  // Blanks are trimmed and a COM name is put in capitals, while the tcp address below keeps its
  // spelling and gets no speed or tail.
  v.port = " com4 ";
  v.speed = "9600";
  EXPECT_EQ(PortSettingOf(v), "COM4:,9600,N,8,1");
  v.port = "tcp://Receiver.local:2947";
  v.speed = "";
  EXPECT_EQ(PortSettingOf(v), "tcp://Receiver.local:2947");
  // The port is still filled in, but automatic setting takes precedence and gives the empty
  // setting.
  v.autoSetPort = true;
  EXPECT_EQ(PortSettingOf(v), "");
}

}  // namespace
}  // namespace kestra
