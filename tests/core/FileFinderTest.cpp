/*
 * Checks where the program looks for its data and which files it picks there. BuildDataSearchPath
 * joins the folders with semicolons in order of priority, FileFinder walks them in that order and
 * hides later files of the same name, and DirectoryWalker lists a single folder. The program and
 * documents folders are replaced through overrides that live outside the tests, so they must be
 * set before the path is built and cleared afterwards.
 */
#include "core/FileFinder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "core/DataFolders.h"
#include "platform/Folders.h"
#include "support/ScopedEnv.h"
#include "support/TempFolder.h"

namespace kestra {
namespace {

// Takes the finder by value and runs it to its end. Next must leave the output empty when nothing
// is left, so that no old name remains.
std::vector<std::string> AllFound(FileFinder finder, bool fullPath = true) {
  std::vector<std::string> found;
  std::string out;
  while (finder.Next(out, fullPath)) found.push_back(out);
  EXPECT_EQ(out, "");
  return found;
}

class DataFoldersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    OverrideProgramFolder(program.Path());
    OverrideDocumentsFolder(std::optional<std::string>(documents.Path()));
  }
  // Without this, later tests would still be pointed at the temporary folders of this one.
  void TearDown() override {
    OverrideProgramFolder(std::nullopt);
    OverrideDocumentsFolder(std::nullopt);
  }
  test::TempFolder documents;
  test::TempFolder program;
};

TEST_F(DataFoldersTest, SearchPathIsDocumentsThenProgram) {
  EXPECT_EQ(BuildDataSearchPath(), documents.Path() + ";" + program.Path());
  EXPECT_EQ(DataFolder(true), documents.Path());
  EXPECT_EQ(DataFolder(false), program.Path());
  // An empty optional string stands for having no documents folder: the path shrinks to the
  // program folder, and DataFolder(true) falls back to it.
  OverrideDocumentsFolder(std::optional<std::string>());
  EXPECT_EQ(BuildDataSearchPath(), program.Path());
  EXPECT_EQ(DataFolder(true), program.Path());
  EXPECT_EQ(DataFolder(false), program.Path());
}

TEST(DataFolders, InstalledCopyAlsoSearchesItsSharedDataFolderLast) {
  test::TempFolder prefix;
  // The returned folder ends with a separator, which is why file names can be appended to it
  // directly below.
  const std::string bin = prefix.MakeFolder("bin");
  const std::string shared = prefix.MakeFolder("share/kestra");
  prefix.Write("share/kestra/demo.ng2", "demo");
  prefix.Write("share/kestra/kestra.htm", "<html>");
  // Differs from the shared demo.ng2 in the case of its ending, to test hiding between these two
  // folders.
  prefix.Write("bin/demo.NG2", "beside the program");
  OverrideProgramFolder(bin);
  OverrideDocumentsFolder(std::optional<std::string>(prefix.MakeFolder("Documents")));
  EXPECT_EQ(BuildDataSearchPath(), prefix.File("Documents/") + ";" + bin + ";" + shared);
  EXPECT_EQ(DataFolder(false), bin) << "the second of the folders, not the rest of the path";
  // Without a documents folder, what the program writes goes to the user's data folder, made
  // for it, not to the program's folder.
  OverrideDocumentsFolder(std::optional<std::string>());
  // Points the user's data folder into the temporary tree, so the test does not write to the real
  // one.
  test::ScopedEnv dataHome("XDG_DATA_HOME", prefix.File("data"));
  EXPECT_EQ(BuildDataSearchPath(), prefix.File("data/kestra/") + ";" + bin + ";" + shared);
  EXPECT_EQ(DataFolder(true), prefix.File("data/kestra/"));
  EXPECT_TRUE(std::filesystem::is_directory(prefix.File("data/kestra")));
  // The copy beside the program is found first and hides the shared one, although the case
  // differs.
  EXPECT_EQ(AllFound(FileFinder(BuildDataSearchPath(), "*.ng2")), (std::vector<std::string>{bin + "demo.NG2"}));
  EXPECT_EQ(HelpFilePath(), shared + "kestra.htm");
  prefix.Write("bin/kestra.htm", "<html>");
  EXPECT_EQ(HelpFilePath(), bin + "kestra.htm") << "a page beside the program comes first";
  // This test does not use the fixture, so it clears the overrides itself.
  OverrideProgramFolder(std::nullopt);
  OverrideDocumentsFolder(std::nullopt);
}

TEST_F(DataFoldersTest, DocumentsHideProgramIgnoringCaseAndUnderscoresNeverShow) {
  documents.Write("A.NG2", "docs");
  documents.Write("_test.ng2", "");
  documents.Write("notes.txt", "");
  program.Write("a.ng2", "program");
  program.Write("b.ng2", "");
  program.Write("_hidden.NG2", "");
  // The lower-case pattern also matches A.NG2, which then hides the program's a.ng2. Names
  // starting with an underscore are left out in both folders.
  auto found = AllFound(FileFinder(BuildDataSearchPath(), "*.ng2"));
  EXPECT_EQ(found, (std::vector<std::string>{documents.File("A.NG2"), program.File("b.ng2")}));
  EXPECT_EQ(AllFound(FileFinder(BuildDataSearchPath(), "*.ng2"), false),
            (std::vector<std::string>{"A.NG2", "b.ng2"}));
}

TEST(FileFinder, EmptyPiecesOfTheSearchPathAreDropped) {
  FileFinder finder("/one;;/two/", "*.*");
  // A missing final separator is added and an existing one is not doubled.
  EXPECT_EQ(finder.PendingFolders(), (std::deque<std::string>{"/one/", "/two/"}));
  std::string out = "x";
  EXPECT_FALSE(FileFinder("", "*.*").Next(out, true));
  EXPECT_EQ(out, "");
  // A folder that does not exist counts as an empty one: Next returns false and the search does
  // not fail.
  EXPECT_FALSE(FileFinder("/no/such/folder;", "*.*").Next(out, true));
}

TEST(DirectoryWalker, WithoutPatternListsOnlyFolders) {
  test::TempFolder dir;
  dir.Write("file.txt", "");
  dir.MakeFolder("sub");
  DirectoryWalker folders(dir.Path());
  std::string out;
  ASSERT_TRUE(folders.Next(out, false));
  EXPECT_EQ(out, "sub");
  EXPECT_FALSE(folders.Next(out, false));
  // The path is given without its final separator, yet the full name must still have one between
  // folder and file.
  DirectoryWalker all(dir.Path().substr(0, dir.Path().size() - 1), "*.*");
  ASSERT_TRUE(all.Next(out, true));
  EXPECT_EQ(out, dir.File("file.txt"));
}

}  // namespace
}  // namespace kestra
