/*
 * Resolves the program, documents and configuration folders, first from the environment and then
 * from overrides. The environment case points HOME and XDG_CONFIG_HOME into a temporary folder and
 * adds to it step by step, so each expectation depends on what the steps before it created.
 */
#include "platform/Folders.h"

#include <gtest/gtest.h>

#include "support/ScopedEnv.h"
#include "support/TempFolder.h"

namespace kestra {
namespace {

TEST(Folders, ProgramFolderIsTheTestProgramsFolder) {
  std::string folder = ProgramFolder();
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(folder.back(), '/');
  EXPECT_NE(folder.find("tests/platform"), std::string::npos) << folder;
}

TEST(Folders, DocumentsFolderFollowsUserDirsThenHomeDocuments) {
  test::TempFolder home;
  // Path() ends in a slash, which is cut off here so that HOME has the usual form without one.
  test::ScopedEnv homeEnv("HOME", home.Path().substr(0, home.Path().size() - 1));
  test::ScopedEnv configEnv("XDG_CONFIG_HOME", home.Path() + ".config");

  EXPECT_FALSE(DocumentsFolder().has_value()) << "no user-dirs entry and no ~/Documents";

  home.MakeFolder("Documents");
  EXPECT_EQ(DocumentsFolder().value_or(""), home.Path() + "Documents/");

  home.MakeFolder("Papers");
  home.Write(".config/user-dirs.dirs", "# comment\nXDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n");
  EXPECT_EQ(DocumentsFolder().value_or(""), home.Path() + "Papers/");

  // Naming the home folder itself means the user has no documents folder of its own.
  home.Write(".config/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/\"\n");
  EXPECT_EQ(DocumentsFolder().value_or(""), home.Path() + "Documents/");

  EXPECT_EQ(UserConfigFolder(), home.Path() + ".config/kestra/");
}

TEST(Folders, OverridesWinAndCanBeCleared) {
  OverrideProgramFolder("/tmp/prog");
  // An empty optional of string is itself an override, meaning no documents folder; the bare
  // std::nullopt below removes the override instead.
  OverrideDocumentsFolder(std::optional<std::string>());
  EXPECT_EQ(ProgramFolder(), "/tmp/prog/");
  EXPECT_FALSE(DocumentsFolder().has_value());
  OverrideDocumentsFolder(std::optional<std::string>("/tmp/docs/"));
  EXPECT_EQ(DocumentsFolder().value_or(""), "/tmp/docs/");
  // Overrides last beyond the call that sets them, so they are cleared before other tests in this
  // process ask for the folders.
  OverrideProgramFolder(std::nullopt);
  OverrideDocumentsFolder(std::nullopt);
  EXPECT_NE(ProgramFolder(), "/tmp/prog/");
}

}  // namespace
}  // namespace kestra
