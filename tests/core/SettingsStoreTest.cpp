/*
 * Exercises the settings store against real files in temporary folders: parsing, lookup, saving,
 * the choice of folder and failure reports. The separator in an entry's key gives its type, a
 * colon for integers and a dot for strings. A lookup goes from the loaded entries to the profile
 * and then to the caller's default, and the answer is kept as an entry for the next save. When no
 * file can be opened, Path() stays empty and values go to the profile. Some tests open the same
 * path in a second store to prove what reached the disk.
 */
#include "core/SettingsStore.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <vector>

#include "platform/Folders.h"
#include "support/TempFolder.h"

namespace kestra {
namespace {

// Settings file and profile get separate folders, so a value found in one cannot have come from
// the other. Profile() builds a new ProfileStore on the same profile.ini at each call.
class SettingsStoreTest : public ::testing::Test {
 protected:
  std::unique_ptr<ProfileStore> Profile() { return std::make_unique<ProfileStore>(home.File("profile.ini")); }
  test::TempFolder dir;
  test::TempFolder home;
};

TEST_F(SettingsStoreTest, ReadsCommentsBlanksAndLinesWithoutEquals) {
  // The text mixes CRLF, LF and a lone CR as line ends; if the lone CR did not end its line,
  // Options.Port would be swallowed by the comment before it. The port value also holds a colon
  // and commas, which must survive.
  dir.Write("kestra.ini",
            "Options:Autozoom = 0 ; comment\r\n"
            "\n"
            "   ; only a comment\r"
            "Options.Port=COM3:,4800,N,8,1\n"
            "  Options.Name  =   two words  \n"
            "just text\n"
            "Options.Empty=\n");
  SettingsStore store(Profile());
  store.Open("kestra.ini", dir.Path());
  EXPECT_EQ(store.Path(), dir.File("kestra.ini"));
  EXPECT_EQ(store.GetInt("Options", "Autozoom", 5), 0);
  EXPECT_EQ(store.GetString("Options", "Port", ""), "COM3:,4800,N,8,1");
  EXPECT_EQ(store.GetString("Options", "Name", ""), "two words");
  // A line without an equals sign is kept whole under the empty key.
  EXPECT_EQ(store.Entries().at(""), "just text");
  EXPECT_EQ(store.GetString("Options", "Empty", "default"), "") << "an empty value counts as present";
}

TEST_F(SettingsStoreTest, TwoByteTextWithByteOrderMarkReadsLikeSingleByte) {
  std::string single = "Options:Range=25\r\nOptions.Port=COM1:,9600,N,8,1\r\n";
  std::string wide = "\xFF\xFE";
  // Appends each character as a low byte and a zero byte, after the little-endian byte order mark.
  // The braces matter: with parentheses, c would be taken as a repeat count.
  for (char c : single) wide += std::string{c, '\0'};
  dir.Write("wide.ini", wide);
  dir.Write("single.ini", single);
  SettingsStore a(Profile()), b(Profile());
  ASSERT_TRUE(a.Load(dir.File("wide.ini")));
  ASSERT_TRUE(b.Load(dir.File("single.ini")));
  EXPECT_EQ(a.Entries(), b.Entries());
  EXPECT_EQ(a.Entries().size(), 2u);
}

TEST_F(SettingsStoreTest, HighBitsAreDroppedOnReading) {
  // 0xA0 without its high bit is 0x20, a space.
  dir.Write("kestra.ini", "Options.Face=Arial\xA0Narrow\r\n");
  SettingsStore store(Profile());
  store.Open("kestra.ini", dir.Path());
  EXPECT_EQ(store.GetString("Options", "Face", ""), "Arial Narrow");
}

TEST_F(SettingsStoreTest, MissingEntryFallsToProfileThenDefaultAndIsSaved) {
  {
    // The block destroys this writer before the store's own ProfileStore opens the same path.
    ProfileStore profile(home.File("profile.ini"));
    profile.WriteInt("Options", "FromProfile", 42);
  }
  SettingsStore store(Profile());
  store.Open("kestra.ini", dir.Path());
  EXPECT_EQ(store.GetInt("Options", "X", 7), 7);
  EXPECT_EQ(store.GetInt("Options", "FromProfile", 7), 42);
  EXPECT_EQ(store.GetString("Options", "S", "abc"), "abc");
  ASSERT_TRUE(store.Save());
  std::string text = dir.Read("kestra.ini");
  // Merely reading X stored its default, so the save writes it although no setter was called.
  EXPECT_NE(text.find("Options:X=7\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("Options:FromProfile=42\r\n"), std::string::npos);
  EXPECT_NE(text.find("Options.S=abc\r\n"), std::string::npos);
}

TEST_F(SettingsStoreTest, UnparsableIntegerCountsAsMissing) {
  dir.Write("kestra.ini", "Options:Range=fast\r\n");
  SettingsStore store(Profile());
  store.Open("kestra.ini", dir.Path());
  // The profile holds no Range either, so the lookup ends at the default, which then replaces the
  // unusable text in the entries.
  EXPECT_EQ(store.GetInt("Options", "Range", 15), 15);
  EXPECT_EQ(store.Entries().at("Options:Range"), "15");
}

TEST_F(SettingsStoreTest, SetStringWithoutDeferRewritesTheFileAtOnce) {
  SettingsStore store(Profile());
  store.Open("kestra.ini", dir.Path());
  store.SetInt("Options", "Page", 3, true);
  EXPECT_EQ(dir.Read("kestra.ini"), "") << "a deferred set writes nothing";
  store.SetString("Options", "Port", "COM2:,4800,N,8,1", false);
  // The immediate set writes all entries, including the deferred Page. Lines are in key order, and
  // '.' (0x2E) sorts before ':' (0x3A), so Port comes before Page.
  EXPECT_EQ(dir.Read("kestra.ini"), "Options.Port=COM2:,4800,N,8,1\r\nOptions:Page=3\r\n");
  SettingsStore again(Profile());
  again.Open("kestra.ini", dir.Path());
  EXPECT_EQ(again.GetInt("Options", "Page", 0), 3);
}

TEST_F(SettingsStoreTest, IntegerAndStringEntriesOfOneKeyAreDistinct) {
  SettingsStore store(Profile());
  store.SetInt("Options", "Port", 4, true);
  store.SetString("Options", "Port", "COM4", true);
  EXPECT_EQ(store.GetInt("Options", "Port", 0), 4);
  EXPECT_EQ(store.GetString("Options", "Port", ""), "COM4");
  EXPECT_EQ(store.Entries().size(), 2u);
}

TEST_F(SettingsStoreTest, WithoutAFileEverythingGoesToTheProfile) {
  // A path inside a missing folder cannot be created: the store works against the profile.
  SettingsStore store(Profile());
  store.Open("kestra.ini", dir.File("no-such-folder"));
  EXPECT_TRUE(store.Path().empty());
  store.SetInt("Options", "Autozoom", 1, true);
  store.SetString("Options", "Port", "COM1:,4800,N,8,1", true);
  store.SetInt("Odd", "NotANumber", 0, true);
  EXPECT_TRUE(store.Save());

  // The first store is still alive here, so its values must be in the profile file after Save(),
  // without help from a destructor.
  ProfileStore profile(home.File("profile.ini"));
  EXPECT_EQ(profile.GetInt("Options", "Autozoom", 0), 1);
  EXPECT_EQ(profile.GetString("Options", "Port", ""), "COM1:,4800,N,8,1");
  // This store is not opened on a file, so the value has to come through the profile.
  SettingsStore later(Profile());
  EXPECT_EQ(later.GetInt("Options", "Autozoom", 0), 1);
}

TEST_F(SettingsStoreTest, SaveThatCannotWriteKeepsTheEntriesAndSaysSoOnce) {
  dir.Write("gone/kestra.ini", "Options:Range=25\r\n");
  SettingsStore store(Profile());
  std::vector<std::string> told;
  store.SetSaveFailureHandler([&told](const std::string& text) { told.push_back(text); });
  store.Open("kestra.ini", dir.File("gone"));
  ASSERT_FALSE(store.Path().empty());
  // The folder goes only after Open() has accepted the path. Removed earlier, it would put the
  // store on the profile and the failing save would not be reached.
  std::filesystem::remove_all(dir.File("gone"));
  store.SetInt("Options", "Range", 40, true);
  EXPECT_FALSE(store.Save());
  EXPECT_EQ(store.GetInt("Options", "Range", 0), 40);
  // A failed save must not bring the removed folder back.
  EXPECT_FALSE(std::filesystem::exists(dir.File("gone")));
  // Not deferred, so this is a second failing write; the handler must stay silent for it.
  store.SetInt("Options", "Range", 65, false);
  ASSERT_EQ(told.size(), 1u) << "said once per run, not at every save";
  EXPECT_EQ(told[0], "Settings could not be saved to " + dir.File("gone/kestra.ini") +
                         ": No such file or directory");
  // told is declared after store and so is destroyed first. Clearing the handler keeps a late
  // report from the store from reaching a dead vector.
  store.SetSaveFailureHandler({});
}

TEST_F(SettingsStoreTest, AProfileThatCannotBeWrittenIsToldToo) {
  // profile.ini's folder is a file, so the profile cannot be written.
  home.Write("blocked", "");
  SettingsStore store(std::make_unique<ProfileStore>(home.File("blocked/profile.ini")));
  std::vector<std::string> told;
  store.SetSaveFailureHandler([&told](const std::string& text) { told.push_back(text); });
  // Open() was not called, so this set goes straight to the profile and fails there. The flush
  // below fails on the same path, and both together give one message.
  store.SetInt("Options", "Autozoom", 1, false);
  store.Profile().WriteInt("Window", "Left", 10);
  store.Profile().Flush();
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0], "Settings could not be saved to " + home.File("blocked/profile.ini") + ": Not a directory");
  store.SetSaveFailureHandler({});
}

TEST_F(SettingsStoreTest, SaveReplacesTheFileWhole) {
  // The file is replaced, not rewritten in place: a reader holding the old file keeps it whole.
  dir.Write("kestra.ini", "Options:Range=25\r\n");
  SettingsStore store(Profile());
  store.Open("kestra.ini", dir.Path());
  // Writing in place would keep the inode number, while a new file moved over the old name brings
  // its own.
  struct stat before {};
  ::stat(dir.File("kestra.ini").c_str(), &before);
  store.SetInt("Options", "Range", 40, false);
  struct stat after {};
  ::stat(dir.File("kestra.ini").c_str(), &after);
  EXPECT_NE(before.st_ino, after.st_ino);
  EXPECT_EQ(dir.Read("kestra.ini"), "Options:Range=40\r\n");
}

TEST_F(SettingsStoreTest, AnInstalledCopyKeepsItsSettingsInTheUsersFolder) {
  // An installed program's folder is not the user's to write: the settings go to the user's
  // configuration folder, seeded once from the file the program folder ships.
  const std::string program = dir.MakeFolder("usr/bin");
  dir.Write("usr/bin/kestra.ini", "Options:Range=25\r\n");
  // None of these folders exists yet, so opening has to create the whole chain.
  const std::string user = dir.File("home/.config/kestra/");
  {
    SettingsStore store(Profile());
    store.OpenForProgram("kestra.ini", program, user);
    EXPECT_EQ(store.Path(), user + "kestra.ini");
    EXPECT_EQ(store.GetInt("Options", "Range", 0), 25);
    store.SetInt("Options", "Range", 40, false);
  }
  EXPECT_EQ(dir.Read("home/.config/kestra/kestra.ini"), "Options:Range=40\r\n");
  EXPECT_EQ(dir.Read("usr/bin/kestra.ini"), "Options:Range=25\r\n");
  // The next start reads the user's file; the shipped one seeds only a first start.
  SettingsStore again(Profile());
  again.OpenForProgram("kestra.ini", program, user);
  EXPECT_EQ(again.GetInt("Options", "Range", 0), 40);
}

TEST_F(SettingsStoreTest, AnInstalledCopyWithoutAShippedFileStartsEmpty) {
  const std::string program = dir.MakeFolder("prefix/bin");
  SettingsStore store(Profile());
  // The user folder is given without a trailing slash here, and the path must still be joined with
  // one.
  store.OpenForProgram("kestra.ini", program, dir.File("config/kestra"));
  EXPECT_EQ(store.Path(), dir.File("config/kestra/kestra.ini"));
  EXPECT_TRUE(store.Entries().empty());
  EXPECT_FALSE(std::filesystem::exists(dir.File("prefix/bin/kestra.ini")));
}

TEST_F(SettingsStoreTest, ACopyInItsBuildFolderKeepsItsSettingsBesideItself) {
  // The marker file lies in the parent of the program's folder: build/bin counts as build output
  // because build holds CMakeCache.txt, while build itself does not, as its own parent has none.
  dir.Write("build/CMakeCache.txt", "");
  const std::string program = dir.MakeFolder("build/bin");
  EXPECT_TRUE(IsBuildOutputFolder(program));
  EXPECT_FALSE(IsBuildOutputFolder(dir.File("build")));
  SettingsStore store(Profile());
  store.OpenForProgram("kestra.ini", program, dir.File("config/kestra"));
  EXPECT_EQ(store.Path(), program + "kestra.ini");
  EXPECT_FALSE(std::filesystem::exists(dir.File("config")));
}

TEST_F(SettingsStoreTest, AUserFolderThatCannotBeMadeLeavesTheStoreOnTheProfile) {
  dir.Write("blocker", "a file where the folder should be");
  SettingsStore store(Profile());
  // bin has no CMakeCache.txt above it, so the user's folder is chosen, and it cannot be made
  // below a plain file. The store must not fall back to the program's folder.
  store.OpenForProgram("kestra.ini", dir.MakeFolder("bin"), dir.File("blocker/kestra"));
  EXPECT_TRUE(store.Path().empty());
}

}  // namespace
}  // namespace kestra
