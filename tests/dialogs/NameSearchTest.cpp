#include <gtest/gtest.h>

#include <stdlib.h>

#include <cctype>
#include <clocale>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <optional>

#include "app/dialogs/NameSearch.h"
#include "core/Units.h"
#include "navdb/BinaryDatabaseSet.h"
#include "navdb/Ng2Fixture.h"
#include "navdb/writer/NavDbWriter.h"
#include "support/TempFolder.h"

namespace kestra {
namespace {

using test::Deg;

// The reports of a search, waited for by the test.
class Reports {
 public:
  NameSearch::Report Sink() {
    return [this](const std::string& text, const std::vector<NameMatch>& matches) {
      std::lock_guard lock(mutex_);
      texts_.push_back(text);
      results_.push_back(matches);
      changed_.notify_all();
    };
  }
  // Waits for the report of `text` (a guard against a hang, not a timing).
  std::vector<NameMatch> WaitFor(const std::string& text) {
    std::unique_lock lock(mutex_);
    const bool arrived = changed_.wait_for(lock, std::chrono::seconds(20), [&] {
      return std::find(texts_.begin(), texts_.end(), text) != texts_.end();
    });
    EXPECT_TRUE(arrived) << text;
    auto at = std::find(texts_.begin(), texts_.end(), text);
    return at == texts_.end() ? std::vector<NameMatch>() : results_[at - texts_.begin()];
  }
  std::vector<std::string> Texts() {
    std::lock_guard lock(mutex_);
    return texts_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::string> texts_;
  std::vector<std::vector<NameMatch>> results_;
};

// A database search that holds on the first text until it is told to stop, and records
// what it was asked.
class HeldSearch {
 public:
  NameSearch::Searcher Searcher() {
    return [this](std::string_view prefix, size_t, std::vector<std::unique_ptr<NavRecord>>& out, const Event* stop) {
      std::unique_lock lock(mutex_);
      asked_.emplace_back(prefix);
      if (asked_.size() == 1) {
        held_ = true;
        changed_.notify_all();
        // Gives up only when the search is stopped, looking at the event now and then as the
        // database search does between its areas.
        for (int i = 0; i < 4000 && !stop->IsSet(); ++i) changed_.wait_for(lock, std::chrono::milliseconds(5));
        stoppedWhileHeld_ = stop->IsSet();
        held_ = false;
      }
      out.push_back(std::make_unique<FixRecord>(test::Fix(std::string(prefix.substr(0, 4)), Deg(41, -73))));
    };
  }
  void WaitUntilHeld() {
    std::unique_lock lock(mutex_);
    ASSERT_TRUE(changed_.wait_for(lock, std::chrono::seconds(20), [&] { return held_; }));
  }
  bool StoppedWhileHeld() {
    std::lock_guard lock(mutex_);
    return stoppedWhileHeld_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::string> asked_;
  bool held_ = false;
  bool stoppedWhileHeld_ = false;
};

TEST(NameSearchTest, ANewTextStopsTheSearchUnderWayAndOnlyItsResultsCome) {
  HeldSearch database;
  Reports reports;
  {
    NameSearch search(database.Searcher(), reports.Sink(), DistanceUnit::kNauticalMiles);
    search.Search("WES", GeoPoint());
    database.WaitUntilHeld();
    search.Search("WEST", GeoPoint());
    std::vector<NameMatch> west = reports.WaitFor("WEST");
    ASSERT_FALSE(west.empty());
    EXPECT_EQ(west[0].ident, "WEST");
  }
  EXPECT_TRUE(database.StoppedWhileHeld());
  EXPECT_EQ(reports.Texts(), std::vector<std::string>{"WEST"});
}

TEST(NameSearchTest, ClosingWhileASearchRunsEndsTheThread) {
  HeldSearch database;
  Reports reports;
  auto search = std::make_unique<NameSearch>(database.Searcher(), reports.Sink(), DistanceUnit::kNauticalMiles);
  search->Search("WES", GeoPoint());
  database.WaitUntilHeld();
  std::thread nudger([&] {
    // The destructor sets the stop event; the held search notices it at its next look.
    for (int i = 0; i < 200 && !database.StoppedWhileHeld(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  });
  search.reset();  // returns only once the thread has ended
  nudger.join();
  EXPECT_TRUE(database.StoppedWhileHeld());
  EXPECT_TRUE(reports.Texts().empty());
}

TEST(NameSearchTest, ButtonTextsOfEachKind) {
  const GeoPoint here = Deg(41.0, -73.7);
  VorRecord vor = test::Vor("CMK", Deg(41.28, -73.3), 116.6f, "CARMEL");
  NdbRecord ndb = test::Ndb("OX", Deg(40.5, -74.2), 375.0f, "OXFORD");
  AirportRecord airport = test::Airport("KHPN", Deg(41.067, -73.708), "Westchester County");
  FixRecord fix = test::Fix("ALB12", Deg(40.0, -73.7));
  struct Case {
    const NavRecord* record;
    const char* text;
  };
  const Case cases[] = {
      {&vor, "v.CMK|CMK|VOR 116.6|25 nm NE|CARMEL|"},
      {&ndb, "n.OX|OX|NDB 375|38 nm SW|OXFORD|"},
      {&airport, "a.KHPN|KHPN|ARPT|4 nm N|Westchester County|"},
      {&fix, "f.ALB12|ALB12|FIX|60 nm S|ALB12|"},
  };
  for (const Case& c : cases) {
    const NameMatch match = MatchOf(*c.record, here, DistanceUnit::kNauticalMiles);
    EXPECT_EQ(match.ButtonText(), c.text);
    NameMatch back;
    ASSERT_TRUE(NameMatch::Parse(match.ButtonText(), back));
    EXPECT_EQ(back.ButtonText(), c.text);
  }
  // Without a position fix the distance and direction are "?"; distances follow the unit.
  EXPECT_EQ(MatchOf(vor, GeoPoint(), DistanceUnit::kNauticalMiles).distance, "?");
  EXPECT_EQ(MatchOf(vor, here, DistanceUnit::kKilometres).distance, "46 km NE");
  EXPECT_EQ(MatchOf(vor, here, DistanceUnit::kStatuteMiles).distance, "28 mi NE");
  NameMatch broken;
  EXPECT_FALSE(NameMatch::Parse("a.KHPN|KHPN|ARPT", broken));
  EXPECT_FALSE(NameMatch::Parse("", broken));
}

TEST(NameSearchTest, CompassPoints) {
  struct Case {
    double bearing;
    const char* point;
  };
  for (const Case& c : {Case{0, "N"}, Case{21.9, "N"}, Case{22, "NE"}, Case{66.9, "NE"}, Case{67, "E"},
                        Case{112, "SE"}, Case{157, "S"}, Case{202, "SW"}, Case{247, "W"}, Case{292, "NW"},
                        Case{336.9, "NW"}, Case{337, "N"}, Case{359.9, "N"}})
    EXPECT_STREQ(CompassPoint(c.bearing), c.point) << c.bearing;
}

TEST(NameSearchTest, TypedNamesAreTriedInEveryLetterCase) {
  EXPECT_EQ(NameSpellings("white pl"), (std::vector<std::string>{"white pl", "WHITE PL", "White Pl"}));
  EXPECT_EQ(NameSpellings("BOSTON"), (std::vector<std::string>{"BOSTON", "Boston", "boston"}));
  EXPECT_EQ(NameSpellings("o'hare"), (std::vector<std::string>{"o'hare", "O'HARE", "O'Hare"}));
}

// Switches the character type to a single-byte locale of another script for the test's
// length (built with localedef when the system has none); false when none can be had.
class SingleByteLocale {
 public:
  SingleByteLocale() {
    const char* name = "tr_TR.ISO-8859-9";
    if (std::setlocale(LC_CTYPE, name)) return;
    const std::string built = folder_.Path() + name;
    const std::string command = "localedef -i tr_TR -f ISO-8859-9 '" + built + "' >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0 && !std::filesystem::exists(built)) return;
    const char* previous = std::getenv("LOCPATH");
    savedPath_ = previous ? std::optional<std::string>(previous) : std::nullopt;
    ::setenv("LOCPATH", folder_.Path().c_str(), 1);
    std::setlocale(LC_CTYPE, name);
  }
  ~SingleByteLocale() {
    std::setlocale(LC_CTYPE, "C");
    if (savedPath_) ::setenv("LOCPATH", savedPath_->c_str(), 1);
    else ::unsetenv("LOCPATH");
  }
  bool Active() const { return std::toupper('i') != 'I'; }

 private:
  test::TempFolder folder_;
  std::optional<std::string> savedPath_;
};

TEST(NameSearchTest, LetterCaseIsTheSameInEveryLocale) {
  // In Turkish "i" has a dotted capital; names in the files are ASCII and Windows-1252 bytes.
  SingleByteLocale turkish;
  if (!turkish.Active()) GTEST_SKIP() << "no single-byte Turkish locale can be made here";
  EXPECT_EQ(NameSpellings("white pl"), (std::vector<std::string>{"white pl", "WHITE PL", "White Pl"}));
  EXPECT_EQ(NameSpellings("\xE9ze"), (std::vector<std::string>{"\xE9ze", "\xE9ZE", "\xE9Ze"}));
}

TEST(NameSearchTest, NoMatchHintOnlyUntilAResultWasShown) {
  ResetNoMatchHint();
  EXPECT_FALSE(NoMatchHintDue("WE", 0));  // too short to tell
  EXPECT_TRUE(NoMatchHintDue("WES", 0));
  EXPECT_TRUE(NoMatchHintDue("WESX", 0));
  EXPECT_FALSE(NoMatchHintDue("WEST", 2));
  // The database has names: an empty result now means only a name it does not hold.
  EXPECT_FALSE(NoMatchHintDue("WESTX", 0));
  ResetNoMatchHint();
}

// The real database search underneath: names of any letter case, navaids first, four at most.
class NameSearchOnDatabase : public ::testing::Test {
 protected:
  void SetUp() override {
    NavDbWriter w;
    w.header.date = test::Today();
    w.AddAirport(test::Airport("KBOS", Deg(42.36, -71.0), "Boston Logan"));
    w.AddAirport(test::Airport("KBED", Deg(42.47, -71.29), "BOSTON HANSCOM"));
    w.AddAirport(test::Airport("B2", Deg(42.0, -71.0), "Boston Second"), nullptr, true);
    w.AddNavaid(test::Vor("BOS", Deg(42.36, -70.99), 112.7f, "BOSTON"));
    w.AddNavaid(test::Ndb("BO", Deg(42.3, -71.1), 332.0f, "BOSTON NDB"));
    w.AddNavaid(test::Vor("ACK", Deg(41.28, -70.02), 116.2f, "NANTUCKET"));
    ASSERT_EQ(set.AddFile(dir.Write("a.ng2", w.Build())), "");
  }
  std::vector<std::string> Idents(const std::string& typed) {
    Reports reports;
    NameSearch search(
        [this](std::string_view prefix, size_t max, std::vector<std::unique_ptr<NavRecord>>& out, const Event* stop) {
          set.FindByName(prefix, max, out, stop);
        },
        reports.Sink(), DistanceUnit::kNauticalMiles);
    search.Search(typed, Deg(42.0, -71.0));
    std::vector<std::string> idents;
    for (const NameMatch& m : reports.WaitFor(typed)) idents.push_back(m.ident);
    return idents;
  }
  test::TempFolder dir;
  BinaryDatabaseSet set;
};

TEST_F(NameSearchOnDatabase, FindsNamesWhateverTheirCase) {
  for (const char* typed : {"bost", "BOST", "Bost", "bOsT"}) {
    SCOPED_TRACE(typed);
    const std::vector<std::string> idents = Idents(typed);
    ASSERT_EQ(idents.size(), 4u);
    // Both navaids first, then airports; more than four matches show the first four.
    EXPECT_EQ(idents[0].size() + idents[1].size(), 5u);  // "BOS" and "BO"
    for (const std::string& ident : {"BOS", "BO"})
      EXPECT_NE(std::find(idents.begin(), idents.begin() + 2, ident), idents.begin() + 2) << ident;
    const std::vector<std::string> airports{"KBOS", "KBED", "B2"};
    for (size_t i = 2; i < 4; ++i)
      EXPECT_NE(std::find(airports.begin(), airports.end(), idents[i]), airports.end()) << idents[i];
  }
  EXPECT_EQ(Idents("nantucket"), std::vector<std::string>{"ACK"});
  EXPECT_TRUE(Idents("zzz").empty());
}

}  // namespace
}  // namespace kestra
