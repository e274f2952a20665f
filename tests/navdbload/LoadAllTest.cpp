/*
 * Loads folders of small data files into a NavDatabase, by a direct LoadAll call or through
 * LoadingThread, and compares the records, the report file and the progress steps with what is
 * expected. The fixture joins two temporary folders into one search path and collects the progress
 * calls in a RecordingSink, which can also play a user who stops the loading. The ICAO letter
 * lives outside the fixture, so it is reset before each fixture test. The last test queries the
 * database from a second thread while it loads, and checks the final counts after both threads
 * have ended.
 */
#include <sys/stat.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include <ctime>

#include "core/SettingsStore.h"
#include "navdb/AirportRecord.h"
#include "navdb/writer/NavDbWriter.h"
#include "navdb/AreaVisitor.h"
#include "navdb/NavDatabase.h"
#include "navdb/loading/DatabaseLoader.h"
#include "navdb/loading/IcaoLetter.h"
#include "navdb/loading/LoadingThread.h"
#include "navdb/loading/UserFixList.h"
#include "platform/ProfileStore.h"
#include "support/TempFolder.h"

namespace kestra {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// The defaulted comparison lets a test compare the whole list of steps, order included, in one
// expectation.
struct Step {
  std::string text;
  int index;
  int count;
  bool operator==(const Step&) const = default;
};

// Records what the loading tells the user; refuses the steps whose numbers are listed.
class RecordingSink : public LoadProgressSink {
 public:
  // May be called from the loading thread, hence the lock. The step is stored before the size is
  // looked up, so the numbers in refuse count from 1: with refuse = {2} the second call returns
  // false, which tells the loader to stop.
  bool Progress(const std::string& text, int index, int count) override {
    std::lock_guard guard(lock);
    steps.push_back({text, index, count});
    return std::find(refuse.begin(), refuse.end(), steps.size()) == refuse.end();
  }
  void Finish(const std::string& text, int flag) override {
    std::lock_guard guard(lock);
    finishText = text;
    finishFlag = flag;
    ++finishes;
  }
  std::mutex lock;
  std::vector<Step> steps;
  std::vector<size_t> refuse;
  std::string finishText;
  int finishFlag = 0;
  int finishes = 0;
};

std::string UdbAirport(const std::string& id, const std::string& name) {
  return "ARPT_BEGIN\r\nID=" + id + "\r\nNAME=" + name +
         "\r\nPOSN.LAT=40:30\r\nPOSN.LON=-73:15\r\nRWY1.LEN=3000\r\nRWY1.WIDTH=75\r\nARPT_END\r\n";
}

// Packs the local date as YYYYMMDD. tm_year counts from 1900 and tm_mon from 0, so 5 March 2024 is
// 124, 2 and 5 and gives 20240305.
uint32_t Today() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return static_cast<uint32_t>((local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 +
                               local.tm_mday);
}

class LoadAllTest : public ::testing::Test {
 protected:
  // The letter is kept outside the database and would otherwise carry over from the test before,
  // which matters to tests that load with letter 0.
  void SetUp() override { SetIcaoLetter(0); }
  DatabaseLoader::Options Options() const {
    DatabaseLoader::Options options;
    // The order counts: for a file name found in both folders, the one in docs is used. The report
    // goes to docs too.
    options.searchPath = docs.Path() + ";" + program.Path();
    options.reportPath = docs.File("kestra load status.txt");
    return options;
  }
  std::string Load(char letter) {
    // The loader lives for one load only, while the database and the sink stay in the fixture for
    // the checks.
    DatabaseLoader loader(database, Options());
    return loader.LoadAll(letter, sink);
  }
  std::string Report() const { return docs.Read("kestra load status.txt"); }

  test::TempFolder docs;
  test::TempFolder program;
  NavDatabase database;
  RecordingSink sink;
};

TEST_F(LoadAllTest, LoadsTheKindsInOrderAndWritesTheReport) {
  docs.Write("a.UDB.TXT", UdbAirport("XYZ", "First"));
  docs.Write("b.udb.txt", UdbAirport("XYZ", "Second") + "bad line\r\n");
  // With letter K, KXYZ and XYZ name the same airport, so this one gives way to the user's XYZ.
  // ABC is new and stays.
  docs.Write("c.NDB", "KXYZ!Field!!!40:30!-73:15!12!13W!!\r\nABC!Vor!!VOR!1!2!!113.1\r\n");
  // LoadAll leaves this file alone: it is neither announced nor reported below, and the .NDB count
  // stays at 2. LoadingThread is what reads it.
  docs.Write("UserFix.NDB", "UF1!Mine!!FIX!1!2!!\r\n");
  docs.Write("d.OBS", "T1!1200!350!40:30!-73:15\r\n");
  program.Write("c.ndb", "HIDDEN!Vor!!VOR!1!2!!113.1\r\n");  // hidden by docs' c.NDB
  program.Write("e.NDB", "ABC!Again!!VOR!1!2!!114.1\r\n");
  // Has to be replaced, not appended to; the comparison of the full report below would show any
  // rest of it.
  docs.Write("kestra load status.txt", "old report\r\n");

  std::string summary = Load('K');

  EXPECT_EQ(database.RecordKeys(), (std::vector<std::string>{"a.XYZ", "v.ABC"}));
  EXPECT_STREQ(database.FindNav("a.XYZ")->GetName(), "First");
  // Details are filed under the airport's ID with SG_ in front, not under the record key a.XYZ.
  ASSERT_NE(database.FindAirportDetails("SG_XYZ", false), nullptr);
  EXPECT_EQ(database.FindAirportDetails("SG_XYZ", false)->runways.size(), 1u);

  const std::string& d = docs.Path();
  const std::string& p = program.Path();
  EXPECT_EQ(Report(),
            "Current Kestra Load Status\r\n\r\n"
            "Loading " + d + "a.UDB.TXT\r\n  Done\r\n\r\n"
            "Loading " + d + "b.udb.txt\r\n"
            "Nav XYZ not used. Already exists in a .UDB.TXT file.\r\n"
            "  Line 9: ERROR '=' not found\r\n  Done\r\n\r\n"
            "Loading " + d + "c.NDB\r\n"
            "Nav KXYZ not used. Already exists in a .NDB or .UDB.TXT file.\r\n  Done\r\n\r\n"
            "Loading " + p + "e.NDB\r\n"
            "Nav ABC not used. Already exists in a .NDB or .UDB.TXT file.\r\n  Done\r\n\r\n"
            "Loading " + d + "d.OBS\r\n  Done\r\n\r\n");

  // Index and count start again for each kind of file: two .UDB.TXT, two .NDB, one .OBS. An empty
  // step and DONE close the list.
  EXPECT_EQ(sink.steps, (std::vector<Step>{{"Loading a.UDB.TXT", 0, 2},
                                           {"Loading b.udb.txt", 1, 2},
                                           {"Loading c.NDB", 0, 2},
                                           {"Loading e.NDB", 1, 2},
                                           {"Loading d.OBS", 0, 1},
                                           {"", 0, 0},
                                           {"DONE", 0, 0}}));
  EXPECT_EQ(sink.finishes, 1);
  EXPECT_EQ(sink.finishFlag, 1);
  EXPECT_EQ(sink.finishText, summary);
  // Text files do not count as a database here: the folders hold no .ng2 file, so the summary says
  // so although records were loaded.
  EXPECT_THAT(summary, HasSubstr("No Kestra database(s) found in"));
}

TEST_F(LoadAllTest, AlternateAirportKeyFollowsTheLetter) {
  struct Case {
    const char* udbId;
    const char* ndbId;
    char letter;
    bool ndbKept;
  };
  const Case cases[] = {
      {"XYZ", "KXYZ", 'K', false},  // the .NDB airport is the user's airport with the letter
      {"KXYZ", "XYZ", 'K', false},
      {"XYZ", "KXYZ", 'C', true},
      {"XYZ", "KXYZ", 0, true},    // no letter yet: no alternate key
      {"XY", "KXY", 'K', true},    // "KXY" is too short to lose its letter
  };
  for (const Case& c : cases) {
    // A new folder and database for each case, so that no airport of the previous case can cause a
    // duplicate.
    test::TempFolder folder;
    folder.Write("a.UDB.TXT", UdbAirport(c.udbId, "User"));
    folder.Write("b.NDB", std::string(c.ndbId) + "!Field!!!1!2!12!13W!!\r\n");
    NavDatabase db;
    DatabaseLoader::Options options;
    options.searchPath = folder.Path();
    options.reportPath = folder.File("report.txt");
    RecordingSink quiet;
    DatabaseLoader(db, options).LoadAll(c.letter, quiet);
    EXPECT_EQ(db.HoldsKey(std::string("a.") + c.ndbId), c.ndbKept) << c.udbId << " " << c.ndbId;
    // The report names the airport as a duplicate exactly when it was dropped, so both checks hang
    // on the same flag.
    EXPECT_EQ(folder.Read("report.txt").find(".NDB or .UDB.TXT") == std::string::npos, c.ndbKept);
  }
}

TEST(LoadReportPlace, AReportThatCannotBeWrittenIsToldInTheSummary) {
  test::TempFolder folder;
  folder.Write("v.NDB", "ABC!Vor!!VOR!1!2!!113.1\r\n");
  NavDatabase db;
  DatabaseLoader::Options options;
  options.searchPath = folder.Path();
  // The folder in this path does not exist, so the report file cannot be created.
  options.reportPath = folder.File("no-such-folder/report.txt");
  RecordingSink quiet;
  const std::string summary = DatabaseLoader(db, options).LoadAll('K', quiet);
  EXPECT_TRUE(db.HoldsKey("v.ABC")) << "the loading goes on";
  EXPECT_THAT(summary, HasSubstr("The load report could not be written to " + options.reportPath + "."));
  // A report that was written is not mentioned.
  options.reportPath = folder.File("report.txt");
  EXPECT_THAT(DatabaseLoader(db, options).LoadAll('K', quiet), Not(HasSubstr("could not be written")));
}

TEST(LoadReportPlace, TheProgramsOwnLinesFollowTheData) {
  test::TempFolder folder;
  NavDatabase db;
  DatabaseLoader::Options options;
  options.searchPath = folder.Path();
  options.reportPath = folder.File("report.txt");
  // The caller's own text is added to the summary and to the report. It comes with its line end,
  // as the report uses CR LF.
  options.programReport = "The attitude plug-in is not loaded: /x/libVanta_dll.so is writable by its group\r\n";
  RecordingSink quiet;
  const std::string summary = DatabaseLoader(db, options).LoadAll('K', quiet);
  EXPECT_THAT(summary, HasSubstr("\nThe attitude plug-in is not loaded: /x/libVanta_dll.so is writable by its group"));
  EXPECT_THAT(folder.Read("report.txt"),
              HasSubstr("\r\nThe attitude plug-in is not loaded: /x/libVanta_dll.so is writable by its group\r\n"));
}

TEST(AlternateAirportKeyTest, DropsOrAddsTheLetter) {
  // The letter is dropped only if three characters or more remain: KXYZ leaves XYZ, but KXY would
  // leave XY, so it gets a second K instead. Without a letter there is no alternate key, and the
  // result is empty.
  EXPECT_EQ(AlternateAirportKey("KXYZ", 'K'), "a.XYZ");
  EXPECT_EQ(AlternateAirportKey("XYZ", 'K'), "a.KXYZ");
  EXPECT_EQ(AlternateAirportKey("KXY", 'K'), "a.KKXY");
  EXPECT_EQ(AlternateAirportKey("XYZ", 0), "");
}

TEST_F(LoadAllTest, StopSkipsTheRestOfTheKindButNotTheNextKind) {
  docs.Write("a.UDB.TXT", UdbAirport("AAA", "A"));
  docs.Write("b.UDB.TXT", UdbAirport("BBB", "B"));
  docs.Write("c.NDB", "ABC!Vor!!VOR!1!2!!113.1\r\n");
  sink.refuse = {2};  // the user stops while the second .UDB.TXT file is announced
  Load('K');
  EXPECT_TRUE(database.HoldsKey("a.AAA"));
  EXPECT_FALSE(database.HoldsKey("a.BBB"));
  EXPECT_TRUE(database.HoldsKey("v.ABC"));
  // A fatal check, because the lines below index the list up to element 3.
  ASSERT_GE(sink.steps.size(), 4u);
  // The refused step is followed by Aborting with the same index and count. The file was announced
  // but never opened, so the report does not name it. The .NDB files then start at index 0 again.
  EXPECT_EQ(sink.steps[2], (Step{"Aborting", 1, 2}));
  EXPECT_EQ(sink.steps[3], (Step{"Loading c.NDB", 0, 1}));
  EXPECT_THAT(Report(), Not(HasSubstr("b.UDB.TXT")));
  EXPECT_EQ(sink.finishes, 1);
}

TEST_F(LoadAllTest, UnreadableFileIsReportedAndTheOthersStillLoad) {
  docs.MakeFolder("broken.NDB");  // listed like a file, but cannot be opened as one
  docs.Write("good.NDB", "ABC!Vor!!VOR!1!2!!113.1\r\n");
  Load('K');
  EXPECT_TRUE(database.HoldsKey("v.ABC"));
  EXPECT_THAT(Report(), HasSubstr("Loading " + docs.Path() + "broken.NDB\r\n  File open error.\r\n"));
}

TEST_F(LoadAllTest, LetterTakenFromTheDatabaseWhenNoneIsSet) {
  // Letter 0 means none was chosen, and the database's own letter is taken over. A letter that is
  // given, as C below, wins over it.
  Load(0);
  EXPECT_EQ(IcaoLetter(), database.GetIcaoLetter());
  Load('C');
  EXPECT_EQ(IcaoLetter(), 'C');
}

TEST(IcaoPrefixSettingTest, EmptySettingIsFilledFromTheDatabase) {
  test::TempFolder folder;
  SettingsStore settings(std::make_unique<ProfileStore>(folder.File("profile.ini")));
  // The profile file does not exist yet, so the setting is empty and reads as 0, the value for no
  // letter.
  EXPECT_EQ(IcaoLetterFromSettings(settings), 0);
  FillIcaoPrefixSetting(settings, 'K');
  EXPECT_EQ(settings.GetString("Options", "IcaoPrefix", ""), "K");
  EXPECT_EQ(IcaoLetterFromSettings(settings), 'K');
  FillIcaoPrefixSetting(settings, 'C');  // a letter already set stays
  EXPECT_EQ(IcaoLetterFromSettings(settings), 'K');
}

TEST_F(LoadAllTest, LoadingThreadFillsTheUserFixListApart) {
  // The second UF1 is a duplicate, and the first one, named Mine, stays. UF2 has an empty name and
  // is still accepted; FIX and VRP both get keys that begin with f.
  docs.Write("UserFix.NDB", "UF1!Mine!!FIX!1!2!!\r\nUF1!Twice!!FIX!1!2!!\r\nUF2!!!VRP!3!4!!\r\n");
  docs.Write("a.NDB", "ABC!Vor!!VOR!1!2!!113.1\r\n");
  UserFixList fixes;
  {
    LoadingThread thread(database, fixes, sink, Options());
    thread.Start('K');
    // Start returns while the loading runs, so the results may be read only after Wait.
    thread.Wait();
    EXPECT_TRUE(thread.Loaded());
    EXPECT_EQ(thread.DatabaseLetter(), database.GetIcaoLetter());
  }
  EXPECT_EQ(fixes.Keys(), (std::vector<std::string>{"f.UF1", "f.UF2"}));
  EXPECT_STREQ(fixes.CloneOf("f.UF1")->GetName(), "Mine");
  // User fixes go to their own list and are kept out of the database, though they share the
  // report.
  EXPECT_FALSE(database.HoldsKey("f.UF1"));
  EXPECT_TRUE(database.HoldsKey("v.ABC"));
  EXPECT_THAT(Report(), HasSubstr("UserFix.NDB\r\n  Done\r\n"));
}

// A UserFix.NDB that is not a regular file (here a FIFO, which would block the loading) is
// named in the report with the reader's error, as the other text files are.
TEST_F(LoadAllTest, AUserFixFileThatCannotBeOpenedIsReported) {
  ASSERT_EQ(::mkfifo(docs.File("UserFix.NDB").c_str(), 0644), 0);
  UserFixList fixes;
  LoadingThread thread(database, fixes, sink, Options());
  thread.Start('K');
  thread.Wait();
  // The failed fix file leaves the list empty but does not keep the loading from finishing.
  EXPECT_TRUE(thread.Loaded());
  EXPECT_EQ(fixes.Count(), 0u);
  EXPECT_THAT(Report(), HasSubstr("UserFix.NDB\r\n  File open error.\r\n"));
}

// Counts what a query finds; the records offered are copied, as callers must.
class CountingVisitor : public AreaVisitor {
 public:
  int Visit(const NavRecord& record, void*) override {
    // Keeps a copy of the latest record only. The record offered belongs to the database, and the
    // merge may remove it after the visit.
    keep = record.Clone();
    ++records;
    // Zero lets the walk go on to the next record.
    return 0;
  }
  int VisitObstacle(const ObstacleRecord&, void*) override {
    ++obstacles;
    return 0;
  }
  std::unique_ptr<NavRecord> keep;
  int records = 0;
  int obstacles = 0;
};

TEST_F(LoadAllTest, QueriesRunSafelyWhileTheDatabaseLoads) {
  std::string ndb, obs, udb;
  for (int i = 0; i < 6000; ++i) {
    std::string id = "W" + std::to_string(i);
    // Spreads the points over 300 longitudes from -75.00 to -72.01, so that the reader's narrow
    // strip at the western edge holds a small part of them.
    double lon = -75.0 + (i % 300) * 0.01;
    ndb += id + "!Point!!FIX!40:" + std::to_string(i % 60) + "!" + std::to_string(lon) + "!!\r\n";
    obs += "T!100!" + std::to_string(i % 1000) + "!40.5!" + std::to_string(lon) + "\r\n";
  }
  for (int i = 0; i < 300; ++i) udb += UdbAirport("U" + std::to_string(i), "User");
  // Simple airports that the merge removes again (the binary file has them without the
  // letter) while the reader may be holding them.
  NavDbWriter writer;
  writer.header.date = Today();
  for (int i = 0; i < 500; ++i) {
    std::string id = "S" + std::to_string(i);
    // The text airport KS10 matches the binary S10 under letter K, so the merge drops it. The
    // position lies inside the strip the reader searches, which lets a query meet such an airport
    // before it goes.
    ndb += "K" + id + "!Site!!!40:30!-74.99!12!13W!!\r\n";
    AirportRecord airport;
    airport.SetKey("a." + id);
    airport.airportId = id;
    airport.position = GeoPoint(40.5 * kRadPerDeg, -74.99 * kRadPerDeg);
    writer.AddAirport(airport, nullptr);
  }
  ASSERT_TRUE(writer.Write(docs.File("base.ng2")));
  docs.Write("big.NDB", ndb);
  docs.Write("big.OBS", obs);
  docs.Write("user.UDB.TXT", udb);

  UserFixList fixes;
  LoadingThread thread(database, fixes, sink, Options());
  // Holds back the load until the reader runs; otherwise the loading could be over before the
  // first query.
  std::atomic<bool> started{false};
  std::thread reader([&] {
    started = true;
    // The test comes after the body, so at least one round of queries is made however fast the
    // loading is.
    do {
      CountingVisitor visitor;
      // Small areas, as the map asks for, so that the loading is not held up for long.
      database.SearchArea(AreaBox{-75, -74.95, 39, 42}, visitor, nullptr, true, 0);
      // The same strip as above, but given as north-west and south-east corners in radians, where
      // AreaBox takes degrees.
      GeoPoint nw(42 * kRadPerDeg, -75 * kRadPerDeg), se(39 * kRadPerDeg, -74.95 * kRadPerDeg);
      database.EnumerateObstacles(nw, se, visitor, nullptr);
      if (const NavRecord* r = database.FindNav("f.W10")) visitor.keep = r->Clone();
      // This airport comes with big.NDB and goes with the merge, so null is a normal answer here.
      if (const NavRecord* r = database.FindNav("a.KS10")) visitor.keep = r->Clone();
      database.FindAirportDetails("SG_U5", false);
      std::this_thread::yield();  // the lock is not fair: give the loading thread its turn
    } while (!thread.Loaded());
  });
  while (!started) std::this_thread::yield();
  thread.Start('K');
  thread.Wait();
  // The reader ends once Loaded() is true. It uses locals of this test by reference and must be
  // joined before they go away.
  reader.join();

  // KS0 to KS9 are too short to lose their letter and stay.
  EXPECT_EQ(database.RecordCount(), 6310u);
  EXPECT_FALSE(database.HoldsKey("a.KS10"));
  CountingVisitor visitor;
  // Wide enough for the whole spread of longitudes, so not one obstacle may be missing.
  database.EnumerateObstacles(GeoPoint(42 * kRadPerDeg, -76 * kRadPerDeg),
                              GeoPoint(39 * kRadPerDeg, -71 * kRadPerDeg), visitor, nullptr);
  EXPECT_EQ(visitor.obstacles, 6000);
}

}  // namespace
}  // namespace kestra
