#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "platform/Folders.h"
#include "plugins/VantaModule.h"
#include "support/TempFolder.h"
#include "plugins/TestPlugins.h"

namespace kestra {
namespace {

using test::TestPluginFolder;

struct LoadCase {
  const char* variant;  // a folder of TestPluginFolder, or a folder with no library
  bool loaded;
  const char* versionText;
  const char* versionError;
};

class PluginLoadTest : public ::testing::TestWithParam<LoadCase> {};

TEST_P(PluginLoadTest, LoadsAndChecksTheVersion) {
  const LoadCase& c = GetParam();
  VantaModule module(TestPluginFolder(c.variant));
  EXPECT_EQ(module.IsLoaded(), c.loaded) << module.LoadError();
  EXPECT_EQ(module.VersionText(), c.versionText);
  EXPECT_EQ(module.CheckVersion(), c.versionError);
  EXPECT_EQ(module.Path(), TestPluginFolder(c.variant) + "/libVanta_dll.so");
  EXPECT_EQ(module.LoadError().empty(), c.loaded);
}

INSTANTIATE_TEST_SUITE_P(
    Libraries, PluginLoadTest,
    ::testing::Values(LoadCase{"good", true, "1.0", ""},
                      // Only the major part counts.
                      LoadCase{"minor", true, "1.7", ""},
                      LoadCase{"old", true, "0.9", "Wrong version\nUpdate plug-in module!"},
                      LoadCase{"new", true, "2.0", "Wrong version\nUpdate this program!"},
                      LoadCase{"noversion", true, "proc-err", "Invalid plug-in module!"},
                      // Missing: nothing to complain about, the feature is simply off.
                      LoadCase{"missing", false, "n/a", ""}),
    [](const auto& info) { return std::string(info.param.variant); });

TEST(PluginModuleTest, WithoutTheLibraryEveryCallAnswersNothing) {
  test::TempFolder empty;
  VantaModule module(empty.Path());
  ASSERT_FALSE(module.IsLoaded());
  uint32_t pixel = 0x12345678;
  KestraSurface surface{reinterpret_cast<uint8_t*>(&pixel), 1, 1, 4, KESTRA_PIXEL_XRGB32};
  KestraRect rect{0, 0, 1, 1};
  EXPECT_EQ(module.Draw(surface, rect), 0);
  EXPECT_EQ(pixel, 0x12345678u);
  EXPECT_EQ(module.ProcessMessage("$RPY,1,2,3*00"), 0);
  EXPECT_EQ(module.CheckAlive(), 0);
  EXPECT_EQ(module.ResetAttitude(), 0);
  EXPECT_EQ(module.CloseDevice(), 0);
  EXPECT_EQ(module.Entry("Draw"), nullptr);
}

TEST(PluginModuleTest, CallsReachTheLibraryWithTheSurface) {
  VantaModule module(TestPluginFolder("good"));
  ASSERT_TRUE(module.IsLoaded()) << module.LoadError();
  uint32_t pixels[3 * 4] = {};  // 3 columns of 4 rows, one spare column per row in the stride
  KestraSurface surface{reinterpret_cast<uint8_t*>(pixels), 2, 3, 16, KESTRA_PIXEL_XRGB32};
  KestraRect rect{1, 1, 2, 3};
  EXPECT_EQ(module.Draw(surface, rect), 1);
  EXPECT_EQ(pixels[0], 0u);
  EXPECT_EQ(pixels[4 + 1], 0xff336699u);  // row 1, column 1
  EXPECT_EQ(pixels[8 + 1], 0xff336699u);
  EXPECT_EQ(pixels[8], 0u);
  EXPECT_EQ(test::TestPluginCount(module, "TestLastStride"), 16);
  EXPECT_EQ(test::TestPluginCount(module, "TestLastFormat"), KESTRA_PIXEL_XRGB32);

  EXPECT_EQ(module.ProcessMessage("$RPY,10.5,-2.0,270.0*00"), 1);
  EXPECT_EQ(test::TestPluginLastMessage(module), "$RPY,10.5,-2.0,270.0*00");
  EXPECT_EQ(module.CheckAlive(), 1);
  EXPECT_EQ(module.ResetAttitude(), 1);
  EXPECT_EQ(module.CloseDevice(), 1);
  EXPECT_EQ(module.Entry("NoSuchEntry"), nullptr);
}

TEST(PluginModuleTest, LoadsOnlyFromItsFolderNeverFromTheWorkingFolder) {
  // The working folder holds a good library; the program's folder holds none.
  test::TempFolder program;
  OverrideProgramFolder(program.Path());
  std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(TestPluginFolder("good"));
  {
    VantaModule module;
    EXPECT_FALSE(module.IsLoaded());
    EXPECT_EQ(module.Path(), program.Path() + "libVanta_dll.so");
  }
  // Put it beside the program and it loads.
  std::filesystem::copy_file(TestPluginFolder("good") + "/libVanta_dll.so", program.File("libVanta_dll.so"));
  {
    VantaModule module;
    EXPECT_TRUE(module.IsLoaded()) << module.LoadError();
  }
  std::filesystem::current_path(before);
  OverrideProgramFolder(std::nullopt);
}

TEST(PluginModuleTest, ALibraryAnyoneCouldReplaceIsNotLoaded) {
  test::TempFolder folder;
  const std::string copy = folder.File("libVanta_dll.so");
  std::filesystem::copy_file(TestPluginFolder("good") + "/libVanta_dll.so", copy);
  std::filesystem::permissions(copy, std::filesystem::perms::others_write, std::filesystem::perm_options::add);
  VantaModule module(folder.Path());
  EXPECT_FALSE(module.IsLoaded());
  EXPECT_NE(module.LoadError().find("writable by every user"), std::string::npos);
  std::filesystem::permissions(copy, std::filesystem::perms::others_write, std::filesystem::perm_options::remove);
  VantaModule again(folder.Path());
  EXPECT_TRUE(again.IsLoaded()) << again.LoadError();
}

TEST(PluginModuleTest, AFileThatIsNoLibraryStaysUnloaded) {
  test::TempFolder folder;
  folder.Write("libVanta_dll.so", "this is not a shared library\n");
  VantaModule module(folder.Path());
  EXPECT_FALSE(module.IsLoaded());
  EXPECT_FALSE(module.LoadError().empty());
  EXPECT_EQ(module.VersionText(), "n/a");
}

}  // namespace
}  // namespace kestra
