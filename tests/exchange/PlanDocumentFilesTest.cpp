#include <gtest/gtest.h>

#include "exchange/DocumentPlanFiles.h"
#include "exchange/PlanFormats.h"
#include "nav/DocumentFixture.h"
#include "navdb/NdbRecord.h"
#include "navdb/BinaryDatabaseSet.h"
#include "navdb/writer/NavDbWriter.h"

namespace kestra::test {
namespace {

// The demo region's records of the hand-written files, an NDB and a fix, and the pilot's
// user fix HOME.
class PlanDocumentFilesTest : public DocumentFixture {
 protected:
  void SetUp() override {
    AddAirport("KHPN", Deg(41.067001, -73.707603)).SetName("WESTCHESTER COUNTY");
    AddAirport("KBDL", Deg(41.938510, -72.688066)).SetName("BRADLEY INTL");
    AddVor("v.CMK", Deg(41.280102, -73.581398));
    AddVor("v.BDR", Deg(41.160702, -73.124496));
    AddVor("v.HFD", Deg(41.641102, -72.547401));
    auto ndb = std::make_unique<NdbRecord>();
    ndb->SetKey("n.HPN");
    ndb->position = Deg(41.1, -73.6);
    db.AddNav(std::move(ndb), false);
    AddFix("f.MERIT", Deg(41.381700, -73.137400));
    FreshDoc();
  }
  // A document of its own (no user fixes made by an earlier file) with the pilot's HOME.
  void FreshDoc() {
    MakeDoc();
    ASSERT_EQ(doc->SetUserFix({}, std::string_view("HOME"), Deg(41.2, -73.9), false), "");
    host.messages.clear();
  }
  std::string Open(const std::string& path) { return DocumentPlanFiles::Open(*doc, path); }
  std::string Save(const std::string& path) {
    std::string notes;
    return DocumentPlanFiles::Save(*doc, path, notes);
  }
  std::string FpText() {
    const std::string path = dir.File("now.fp");
    EXPECT_EQ(doc->SavePlanFile(path), "");
    return dir.Read("now.fp");
  }
  static std::string Sample(const char* name) { return std::string(KESTRA_TEST_DATA) + "/exchange/" + name; }
};

// The files written by hand from each format's documentation open as the flight they
// describe; the lake, which no database knows, becomes one user fix, and the pilot is told
// once what became of each waypoint.
TEST_F(PlanDocumentFilesTest, HandWrittenFilesOpenWithTheRightWaypoints) {
  const std::pair<const char*, const char*> files[] = {
      {"hpn-bdl.gpx", "a.KHPN@4.4\r\nv.CMK@45\r\nf.U.LKMAH 41.372500 -73.735000\r\nv.BDR\r\na.KBDL\r\n"},
      {"hpn-bdl.fpl", "a.KHPN\r\nv.CMK\r\nf.U.LKMAH 41.372500 -73.735000\r\nv.BDR\r\na.KBDL\r\n"},
      {"hpn-bdl.lnmpln", "a.KHPN\r\nv.CMK@45\r\nf.U.LKMAH@45 41.372500 -73.735000\r\nv.BDR@35\r\na.KBDL\r\n"},
      {"hpn-bdl.fms", "a.KHPN\r\nv.CMK@45\r\nf.U.WPT@45 41.372500 -73.735000\r\nv.BDR@35\r\na.KBDL\r\n"},
  };
  for (const auto& [file, fp] : files) {
    SCOPED_TRACE(file);
    FreshDoc();
    ASSERT_EQ(Open(Sample(file)), "");
    EXPECT_EQ(FpText(), fp);
    ASSERT_EQ(host.messages.size(), 1u) << "the list comes once";
    EXPECT_EQ(host.messages[0].title, file);
    EXPECT_EQ(host.messages[0].icon, DocumentHost::Icon::kInformation);
    EXPECT_NE(host.messages[0].text.find("5 waypoints, 4 found in your data"), std::string::npos)
        << host.messages[0].text;
    EXPECT_FALSE(doc->PlanModified());
  }
  // Opening a file again finds the user fix it made, and so does another name at that place.
  for (const char* again : {"hpn-bdl.fms", "hpn-bdl.gpx"}) {
    host.messages.clear();
    ASSERT_EQ(Open(Sample(again)), "");
    EXPECT_NE(host.messages[0].text.find(": your user fix WPT"), std::string::npos) << host.messages[0].text;
  }
  EXPECT_EQ(doc->UserFixList().All().size(), 2u) << "HOME and WPT";
}

// A plan typed in Kestra, written in each format and read back, is the same ".fp" plan;
// Garmin's format has no altitudes, which the pilot is told, and the plan stays modified.
TEST_F(PlanDocumentFilesTest, TypedPlanComesBackFromEveryFormat) {
  ASSERT_EQ(doc->SetRouteText("KHPN CMK@45 MERIT@35.5 HPN U.HOME BDR KBDL", true, true), "");
  const std::string typed = FpText();
  ASSERT_EQ(typed, "a.KHPN\r\nv.CMK@45\r\nf.MERIT@35.5\r\nn.HPN\r\nf.U.HOME 41.200000 -73.900000\r\nv.BDR\r\na.KBDL\r\n");
  for (const char* extension : {"gpx", "fpl", "lnmpln", "fms"}) {
    SCOPED_TRACE(extension);
    ASSERT_EQ(doc->SetRouteText("KHPN CMK@45 MERIT@35.5 HPN U.HOME BDR KBDL", true, true), "");
    host.messages.clear();
    const std::string path = dir.File(std::string("typed.") + extension);
    ASSERT_EQ(Save(path), "");
    const bool garmin = std::string(extension) == "fpl";
    EXPECT_EQ(doc->PlanModified(), garmin);
    EXPECT_EQ(host.messages.size(), garmin ? 1u : 0u);
    if (garmin) {
      EXPECT_EQ(host.messages[0].text, "Garmin flight plans carry no altitudes; not written: CMK 4500 ft, MERIT 3550 ft.");
    }

    host.messages.clear();
    ASSERT_EQ(Open(path), "");
    std::string expected = typed;
    if (garmin) expected = "a.KHPN\r\nv.CMK\r\nf.MERIT\r\nn.HPN\r\nf.U.HOME 41.200000 -73.900000\r\nv.BDR\r\na.KBDL\r\n";
    EXPECT_EQ(FpText(), expected);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_NE(host.messages[0].text.find("7 waypoints, 7 found in your data, 0 new user fixes"), std::string::npos)
        << host.messages[0].text;
  }
}

// The plan's own fixes (a runway threshold, a place by bearing and distance) leave as user
// waypoints and come back as themselves.
TEST_F(PlanDocumentFilesTest, SystemFixesComeBackAsThemselves) {
  ASSERT_EQ(doc->SetRouteText("KHPN f.CMK.09010 KBDL", true, true), "");
  const std::string typed = FpText();
  ASSERT_NE(typed.find("f.CMK.09010 "), std::string::npos) << typed;
  for (const char* extension : {"gpx", "fpl", "lnmpln", "fms"}) {
    SCOPED_TRACE(extension);
    ASSERT_EQ(doc->SetRouteText("KHPN f.CMK.09010 KBDL", true, true), "");
    ASSERT_EQ(Save(dir.File(std::string("sys.") + extension)), "");
    ASSERT_EQ(Open(dir.File(std::string("sys.") + extension)), "");
    EXPECT_EQ(FpText(), typed);
  }
}

// Before the navigation data exists the plan waits; it is matched when loading ends.
TEST_F(PlanDocumentFilesTest, PlanOpenedBeforeLoadingWaitsForTheData) {
  doc = std::make_unique<CKestraDoc>(host, settings, clock, std::string(), dir.Path());
  ASSERT_EQ(Open(Sample("hpn-bdl.fpl")), "");
  EXPECT_FALSE(doc->HasPlan());
  EXPECT_TRUE(host.messages.empty());
  doc->SetDatabase(&db);
  EXPECT_EQ(doc->ResolvePlanEntries(false), "");
  EXPECT_EQ(FpText(), "a.KHPN\r\nv.CMK\r\nf.U.LKMAH 41.372500 -73.735000\r\nv.BDR\r\na.KBDL\r\n");
  EXPECT_EQ(host.messages.size(), 1u);
}

// A file that cannot be read leaves the plan flown as it was.
TEST_F(PlanDocumentFilesTest, BadFileKeepsThePlan) {
  ASSERT_EQ(doc->SetRouteText("KHPN BDR", true, true), "");
  const std::string path = dir.Write("bad.lnmpln", "<LittleNavmap><Flightplan><Waypoints><Waypoint>");
  EXPECT_EQ(Open(path), "bad.lnmpln:1: the file ends in the middle of the XML");
  EXPECT_EQ(FpText(), "a.KHPN\r\nv.BDR\r\n");
  EXPECT_EQ(doc->UserFixList().All().size(), 1u);
  EXPECT_EQ(Open(dir.File("plan.doc")), "Unsupported file-type!");
}

// Where an identifier is known twice, the plan keeps the record the file meant, not the one
// nearest the aircraft.
TEST_F(PlanDocumentFilesTest, KeepsTheFilesRecordOfAnIdentifierKnownTwice) {
  // Only binary databases hold one key twice.
  NavDbWriter writer;
  writer.header.date = 20261201;
  for (const GeoPoint& p : {Deg(41.280102, -73.581398), Deg(35.0, -100.0)}) {
    VorRecord vor;
    vor.SetKey("v.CMK");
    vor.position = p;
    writer.AddNavaid(vor);
  }
  ASSERT_TRUE(writer.Write(dir.File("twice.ng2")));
  ASSERT_EQ(db.BinarySet().AddFile(dir.File("twice.ng2")), "");
  Receive(Deg(41.2, -73.6), 0, 0);  // near the first CMK
  const std::string path = dir.Write("far.fms", "I\n1100 Version\nNUMENR 2\n3 CMK DRCT 0 35.0 -100.0\n"
                                                "28 END DRCT 0 35.1 -100.0\n");
  ASSERT_EQ(Open(path), "");
  const std::vector<PlanLeg> legs = doc->PlanLegs();
  ASSERT_EQ(legs.size(), 2u);
  EXPECT_EQ(legs[0].key, "v.CMK");
  EXPECT_TRUE(SamePlace(legs[0].position, Deg(35.0, -100.0)));
}

}  // namespace
}  // namespace kestra::test
