/*
 * Runs the build and query commands in-process with string streams as their output, and checks
 * exit codes, messages and the binary file that results. The main test builds a file from four
 * text inputs and then queries that file for what went in, so the build has to succeed before the
 * queries mean anything.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <sys/stat.h>

#include "BuildCommand.h"
#include "DbCommands.h"
#include "support/TempFolder.h"

namespace kestra {
namespace {

using ::testing::HasSubstr;

bool Exists(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0;
}

class BuildCommandTest : public ::testing::Test {
 protected:
  int Run(const std::vector<std::string>& args) {
    // An ostringstream keeps earlier text, so both are emptied first and a check sees just the
    // output of the latest call.
    out.str({});
    err.str({});
    return RunBuildCommand(args, out, err);
  }
  int Query(const std::vector<std::string>& args) {
    out.str({});
    err.str({});
    return tools::RunKestraDb(args, out, err);
  }
  test::TempFolder folder;
  std::ostringstream out, err;
};

TEST_F(BuildCommandTest, CompiledFileFindsWhatWentIn) {
  std::string udb = folder.Write(
      "a.UDB.TXT",
      "ARPT_BEGIN\nID=XYZ\nNAME=User field\nPOSN.LAT=40:30\nPOSN.LON=-73:15\nELEV=120\n"
      "RWY1.LEN=3000\nRWY1.WIDTH=75\nRWY1.LO.ID=04\nRWY1.HI.ID=22\n"
      "COM1.TYPE=TWR\nCOM1.FREQ=118.3\nARPT_END\n");
  // XYZ repeats the user airport above and is dropped, ABC is the one record kept, and the third
  // line has too few fields.
  std::string ndb = folder.Write("b.NDB", "ABC!Alpha!!VOR!40:40!-73:20!!113.1\nXYZ!Dup!!!1!2!3!4W!!\nbad\n");
  std::string obs = folder.Write("c.OBS", "T1!1200!350!40:30!-73:15\n");
  std::string awy = folder.Write("airways.txt", "; airways\nV99 ABC XYZ\nV98 ABC\n");
  std::string ng2 = folder.File("out.ng2");

  ASSERT_EQ(Run({"--out", ng2, "--letter", "K", awy, ndb, udb, obs}), 0) << err.str();
  // The report lists the problems under their files, .UDB.TXT files first.
  EXPECT_THAT(out.str(), HasSubstr("Loading " + udb + "\n  Done\n"));
  EXPECT_THAT(out.str(), HasSubstr("Loading " + ndb +
                                   "\nNav XYZ not used. Already exists in a .NDB or .UDB.TXT file.\n"
                                   "  Line 3: ERROR Invalid number of fields.\n  Done\n"));
  EXPECT_THAT(out.str(), HasSubstr("  Line 3: ERROR Airway needs a name and two fixes or more.\n"));
  EXPECT_THAT(out.str(), HasSubstr("Wrote " + ng2 + " (airports 1, navaids and fixes 1, obstacles 1, airway sections 1)\n"));

  EXPECT_EQ(Query({"--file", ng2, "find", "a.XYZ"}), 0) << err.str();
  EXPECT_THAT(out.str(), HasSubstr("User field"));
  EXPECT_EQ(Query({"--file", ng2, "find", "v.ABC"}), 0) << err.str();
  EXPECT_THAT(out.str(), HasSubstr("Alpha"));
  EXPECT_EQ(Query({"--file", ng2, "airway", "V99"}), 0) << err.str();
  EXPECT_THAT(out.str(), HasSubstr("ABC XYZ"));
  EXPECT_EQ(Query({"--file", ng2, "details", "SG_XYZ"}), 0) << err.str();
}

TEST_F(BuildCommandTest, NothingIsWrittenWhenAnInputCannotBeRead) {
  std::string ndb = folder.Write("b.NDB", "ABC!Alpha!!VOR!40:40!-73:20!!113.1\n");
  std::string ng2 = folder.File("out.ng2");
  // The readable b.NDB comes first, so this shows that one failed input stops the whole build with
  // exit code 1.
  EXPECT_EQ(Run({"--out", ng2, ndb, folder.File("missing.NDB")}), 1);
  EXPECT_THAT(err.str(), HasSubstr("missing.NDB: File open error. Nothing written."));
  EXPECT_FALSE(Exists(ng2));
}

TEST_F(BuildCommandTest, UsageErrors) {
  // In turn: no --out, no input, a letter of two characters, month 13 with day 99, a version of
  // six characters, an unknown option, and --out without its value.
  const std::vector<std::string> cases[] = {
      {"in.NDB"},
      {"--out", "x.ng2"},
      {"--out", "x.ng2", "--letter", "kk", "in.NDB"},
      {"--out", "x.ng2", "--date", "20261399", "in.NDB"},
      {"--out", "x.ng2", "--version", "123456", "in.NDB"},
      {"--out", "x.ng2", "--what", "in.NDB"},
      {"--out"},
  };
  for (const auto& args : cases) {
    EXPECT_EQ(Run(args), 2) << args.back();
    EXPECT_THAT(err.str(), HasSubstr("usage: kestra-db build"));
  }
}

}  // namespace
}  // namespace kestra
