/*
 * Runs the load command in-process on two temporary folders given as arguments, and checks its
 * exit code, its printed progress and the report file it leaves in the documents folder. Output
 * and error text go to string streams that are emptied before each run.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

#include "LoadCommand.h"
#include "platform/Folders.h"
#include "support/TempFolder.h"

namespace kestra {
namespace {

using ::testing::HasSubstr;

class LoadCommandTest : public ::testing::Test {
 protected:
  void TearDown() override {
    // The folder overrides outlast the fixture, so they are cleared here; otherwise a later test
    // would look in temporary folders that are gone.
    OverrideDocumentsFolder(std::nullopt);
    OverrideProgramFolder(std::nullopt);
  }
  int Run(const std::vector<std::string>& args) {
    out.str({});
    err.str({});
    return RunLoadCommand(args, out, err);
  }
  test::TempFolder docs, program;
  std::ostringstream out, err;
};

TEST_F(LoadCommandTest, LoadsTheFoldersAndLeavesTheReport) {
  docs.Write("a.NDB", "ABC!Vor!!VOR!1!2!!113.1\r\nbad\r\n");
  program.Write("b.OBS", "T1!1200!350!40:30!-73:15\r\n");
  docs.Write("UserFix.NDB", "UF1!Mine!!FIX!1!2!!\r\n");
  ASSERT_EQ(Run({"--documents", docs.Path(), "--program", program.Path()}), 0) << err.str();
  // The printed position counts from 1, while the progress index handed to a sink counts from 0.
  EXPECT_THAT(out.str(), HasSubstr("Loading a.NDB (1 of 1)\n"));
  EXPECT_THAT(out.str(), HasSubstr("Loading b.OBS (1 of 1)\nDONE\n"));
  // ABC is the one text record. The obstacle T1 is not counted here, and the user fix has its own
  // number.
  EXPECT_THAT(out.str(), HasSubstr("Text records: 1, user fixes: 1\n"));
  std::string report = docs.Read("kestra load status.txt");
  EXPECT_THAT(report, HasSubstr("Current Kestra Load Status\r\n\r\nLoading " + docs.Path() + "a.NDB\r\n"
                                "  Line 2: ERROR Invalid number of fields.\r\n  Done\r\n"));
  EXPECT_THAT(out.str(), HasSubstr("Report: " + docs.Path() + "kestra load status.txt\n"));
}

TEST_F(LoadCommandTest, UsageAndFolderErrors) {
  struct Case {
    std::vector<std::string> args;
    int code;
    const char* text;
  };
  // Code 2 stands for wrong arguments, code 1 for arguments that are well formed but name a folder
  // that does not exist.
  const Case cases[] = {
      {{"--bogus"}, 2, "unknown argument '--bogus'"},
      {{"--documents"}, 2, "--documents needs a value"},
      {{"--letter", "KK"}, 2, "--letter takes one character"},
      {{"--program", "/no/such/folder"}, 1, "folder not found: /no/such/folder"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Run(c.args), c.code);
    EXPECT_THAT(err.str(), HasSubstr(c.text));
  }
  // Help that was asked for is a success and goes to the normal output, not to the error stream.
  EXPECT_EQ(Run({"--help"}), 0);
  EXPECT_THAT(out.str(), HasSubstr("usage: kestra-db load"));
}

}  // namespace
}  // namespace kestra
