/*
 * Writes a small binary .ng2 database, puts text files with the same airports and navaids beside
 * it, loads both and checks which entry wins. A user airport from a .UDB.TXT file replaces the
 * binary one, while other text entries give way to the binary file. The merge runs after the files
 * are read, so its messages stand at the end of the report.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ctime>

#include "navdb/AirportRecord.h"
#include "navdb/NavDatabase.h"
#include "navdb/VorRecord.h"
#include "navdb/loading/DatabaseLoader.h"
#include "navdb/loading/IcaoLetter.h"
#include "navdb/writer/NavDbWriter.h"
#include "support/TempFolder.h"

namespace kestra {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

class QuietSink : public LoadProgressSink {
 public:
  bool Progress(const std::string&, int, int) override { return true; }
  // Keeps the closing text, so a test can check it after the load.
  void Finish(const std::string& text, int) override { summary = text; }
  std::string summary;
};

uint32_t Today() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return static_cast<uint32_t>((local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 +
                               local.tm_mday);
}

GeoPoint Deg(double lat, double lon) { return GeoPoint(lat * kRadPerDeg, lon * kRadPerDeg); }

// A binary database with airports XYZ and ABC and the VOR DEF, in the given letter.
void WriteBinary(const std::string& path, char letter) {
  NavDbWriter writer;
  writer.header.letter = letter;
  writer.header.date = Today();
  for (const char* id : {"XYZ", "ABC"}) {
    AirportRecord airport;
    airport.SetKey(std::string("a.") + id);
    airport.SetName("Binary field");
    // This ID is separate from the record key: the record is looked up as a.XYZ.
    airport.airportId = std::string("B_") + id;
    airport.position = Deg(40.5, -73.25);
    airport.elevation = 50;
    writer.AddAirport(airport, nullptr);
  }
  VorRecord vor;
  vor.SetKey("v.DEF");
  vor.SetName("Binary vor");
  vor.frequency = 112.0f;
  vor.position = Deg(41, -74);
  writer.AddNavaid(vor);
  // A fatal check needs a function that returns void, and it leaves just this function: after a
  // failed write the calling test goes on.
  ASSERT_TRUE(writer.Write(path));
}

class MergeTest : public ::testing::Test {
 protected:
  // Both tests load with letter 0 and expect the letter of the file, so none may be left from an
  // earlier test.
  void SetUp() override { SetIcaoLetter(0); }
  std::string Load(char letter) {
    DatabaseLoader::Options options;
    options.searchPath = docs.Path();
    options.reportPath = docs.File("report.txt");
    return DatabaseLoader(database, options).LoadAll(letter, sink);
  }
  test::TempFolder docs;
  NavDatabase database;
  QuietSink sink;
};

TEST_F(MergeTest, BinaryFilesWinOverTextNavaidsAndUserAirportsWinOverBinaryOnes) {
  // The letter K in the header is what later makes KABC match the binary ABC, as the load itself
  // is given no letter.
  WriteBinary(docs.File("base.ng2"), 'K');
  docs.Write("user.UDB.TXT",
             "ARPT_BEGIN\nID=XYZ\nNAME=User field\nPOSN.LAT=40.5\nPOSN.LON=-73.25\nARPT_END\n"
             "NAVAID_BEGIN\nID=DEF\nNAME=User vor\nTYPE=VOR\nPOSN.LAT=41\nPOSN.LON=-74\n"
             "FREQ=113\nNAVAID_END\n");
  docs.Write("more.NDB",
             "KABC!Field!!!40:30!-73:15!12!13W!!\n"  // the binary ABC under the letter rule
             "GHI!Own vor!!VOR!41!-74!!114.5\n");

  Load(0);

  // The user's XYZ replaces the binary one; the binary VOR and airport ABC win.
  const NavRecord* xyz = database.FindNav("a.XYZ");
  ASSERT_NE(xyz, nullptr);
  EXPECT_STREQ(xyz->GetName(), "User field");
  // Lists the text records that survived the merge. ABC and DEF are absent because their binary
  // versions won, yet FindNav still reaches DEF in the binary file.
  EXPECT_EQ(database.RecordKeys(), (std::vector<std::string>{"a.XYZ", "v.GHI"}));
  const NavRecord* def = database.FindNav("v.DEF");
  ASSERT_NE(def, nullptr);
  EXPECT_STREQ(def->GetName(), "Binary vor");

  std::string report = docs.Read("report.txt");
  EXPECT_THAT(report, HasSubstr("base.ng2"));
  EXPECT_THAT(report, HasSubstr("\tVersion: 4.7\r\n"));
  // The replaced airport is reported before the two text entries that were dropped.
  const std::string merge =
      "Airport XYZ in .NG2 file replaced w/ entry in .UDB.TXT file.\r\n"
      "Nav KABC not used. Already exists in a .NG2 file.\r\n"
      "Nav DEF not used. Already exists in a .NG2 file.\r\n";
  // Guards the subtraction below, which would wrap around if the report were shorter than the
  // expected ending.
  ASSERT_GE(report.size(), merge.size());
  EXPECT_EQ(report.substr(report.size() - merge.size()), merge);
  EXPECT_EQ(IcaoLetter(), 'K');
  EXPECT_THAT(sink.summary, Not(HasSubstr("No Kestra database(s) found in")));
}

TEST_F(MergeTest, LetterOfTheBinaryFilesFillsAnUnsetLetter) {
  // Uses another letter than the test above, so a leftover or fixed K could not pass.
  WriteBinary(docs.File("base.ng2"), 'C');
  Load(0);
  EXPECT_EQ(database.GetIcaoLetter(), 'C');
  EXPECT_EQ(IcaoLetter(), 'C');
}

}  // namespace
}  // namespace kestra
