// Loading a plug-in library: the checks of the file, the version at load, and the calls that
// reach the library in its own process.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "platform/Folders.h"
#include "plugins/TestPlugins.h"
#include "plugins/VantaModule.h"
#include "support/TempFolder.h"
#include "support/ToolRun.h"

namespace kestra {
namespace {

namespace fs = std::filesystem;
using test::TestPluginFolder;
using test::TestPluginSetup;

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

struct LoadCase {
  const char* variant;  // a folder of TestPluginFolder, or a folder with no library
  bool loaded;
  const char* versionText;
  const char* problem;  // a part of Problem(); empty for none
};

class PluginLoadTest : public ::testing::TestWithParam<LoadCase> {};

TEST_P(PluginLoadTest, TheVersionIsCheckedAtLoadAndARefusalSaysWhy) {
  const LoadCase& c = GetParam();
  VantaModule module(TestPluginSetup(TestPluginFolder(c.variant)));
  EXPECT_EQ(module.IsLoaded(), c.loaded) << module.LoadError();
  EXPECT_EQ(module.VersionText(), c.versionText);
  EXPECT_EQ(module.Path(), TestPluginFolder(c.variant) + "/libVanta_dll.so");
  EXPECT_EQ(module.LoadError().empty(), c.loaded);
  if (*c.problem) {
    EXPECT_TRUE(Contains(module.Problem(), c.problem)) << module.Problem();
    // Said at load, in the load report, with the file.
    EXPECT_TRUE(Contains(module.ReportLine(), "The attitude plug-in is not loaded: ")) << module.ReportLine();
    EXPECT_TRUE(Contains(module.ReportLine(), module.Path())) << module.ReportLine();
    // The status screen's line names the file alone.
    EXPECT_EQ(module.ShortProblem().find(TestPluginFolder(c.variant)), std::string::npos) << module.ShortProblem();
  } else {
    EXPECT_EQ(module.Problem(), "");
    EXPECT_EQ(module.ReportLine(), "");
  }
  // A refused library is never called.
  EXPECT_EQ(module.CheckAlive(), c.loaded ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Libraries, PluginLoadTest,
    ::testing::Values(LoadCase{"good", true, "1.0", ""},
                      // Only the major part counts.
                      LoadCase{"minor", true, "1.7", ""},
                      LoadCase{"old", false, "0.5", "Wrong version\nUpdate plug-in module!"},
                      LoadCase{"new", false, "2.0", "Wrong version\nUpdate this program!"},
                      LoadCase{"noversion", false, "proc-err", "Invalid plug-in module!"},
                      LoadCase{"unresolved", false, "n/a", "undefined symbol: KestraTestNoSuchFunction"},
                      LoadCase{"crashinit", false, "n/a", " while loading"},
                      // Missing: nothing to complain about, the feature is simply off.
                      LoadCase{"missing", false, "n/a", ""}),
    [](const auto& info) { return std::string(info.param.variant); });

TEST(PluginModuleTest, WithoutTheLibraryEveryCallAnswersNothing) {
  test::TempFolder empty;
  VantaModule module(TestPluginSetup(empty.Path()));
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
  EXPECT_EQ(module.Call("Draw"), std::nullopt);
  EXPECT_TRUE(module.TakeNotices().empty());
}

TEST(PluginModuleTest, CallsReachTheLibraryInItsProcessWithTheSurface) {
  VantaModule module(TestPluginSetup(TestPluginFolder("good")));
  ASSERT_TRUE(module.IsLoaded()) << module.LoadError();
  uint32_t pixels[3 * 4] = {};  // 3 columns of 4 rows, one spare column per row in the stride
  pixels[0] = 0x00abcdefu;
  KestraSurface surface{reinterpret_cast<uint8_t*>(pixels), 2, 3, 16, KESTRA_PIXEL_XRGB32};
  KestraRect rect{1, 1, 2, 3};
  EXPECT_EQ(module.Draw(surface, rect), 1);
  EXPECT_EQ(pixels[0], 0x00abcdefu) << "what the page held stays where the library did not draw";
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
  EXPECT_EQ(module.Call("NoSuchEntry"), std::nullopt);
  EXPECT_TRUE(module.IsLoaded()) << "a missing entry point is no failure of the library";
  // A bigger surface after a smaller one: the shared memory grows.
  std::vector<uint32_t> large(640 * 480, 0);
  KestraSurface big{reinterpret_cast<uint8_t*>(large.data()), 640, 480, 640 * 4, KESTRA_PIXEL_XRGB32};
  EXPECT_EQ(module.Draw(big, KestraRect{0, 0, 640, 480}), 2);
  EXPECT_EQ(large.back(), 0xff336699u);
}

TEST(PluginModuleTest, LoadsOnlyFromItsFolderNeverFromTheWorkingFolder) {
  // The working folder holds a good library; the program's folder holds none.
  test::TempFolder program;
  OverrideProgramFolder(program.Path());
  fs::copy_file(KESTRA_PLUGIN_RUNNER, program.File("kestra-plugin-runner"));
  fs::path before = fs::current_path();
  fs::current_path(TestPluginFolder("good"));
  {
    VantaModule module;
    EXPECT_FALSE(module.IsLoaded());
    EXPECT_EQ(module.Path(), program.Path() + "libVanta_dll.so");
  }
  // Put it beside the program and it loads, run by the runner beside the program.
  fs::copy_file(TestPluginFolder("good") + "/libVanta_dll.so", program.File("libVanta_dll.so"));
  {
    VantaModule module;
    EXPECT_TRUE(module.IsLoaded()) << module.LoadError();
  }
  // Without that runner it cannot run, and says so.
  fs::remove(program.File("kestra-plugin-runner"));
  {
    VantaModule module;
    EXPECT_FALSE(module.IsLoaded());
    EXPECT_TRUE(Contains(module.Problem(), "kestra-plugin-runner is missing")) << module.Problem();
  }
  fs::current_path(before);
  OverrideProgramFolder(std::nullopt);
}

// Library files that others could have changed, and links, in a folder of their own.
struct FileCase {
  const char* what;
  std::function<void(const test::TempFolder& folder, const std::string& library)> arrange;
  const char* problem;  // a part of Problem(); empty: the library loads
};

TEST(PluginModuleTest, ALibraryOthersCouldHaveChangedIsRefused) {
  const std::string good = TestPluginFolder("good") + "/libVanta_dll.so";
  auto add = [](const std::string& path, fs::perms perms) {
    fs::permissions(path, perms, fs::perm_options::add);
  };
  const FileCase cases[] = {
      {"as built", [](const auto&, const auto&) {}, ""},
      {"writable by every user", [&](const auto&, const auto& lib) { add(lib, fs::perms::others_write); },
       "libVanta_dll.so is writable by every user"},
      {"writable by its group", [&](const auto&, const auto& lib) { add(lib, fs::perms::group_write); },
       "libVanta_dll.so is writable by its group"},
      {"in a folder every user can write to",
       [&](const auto& folder, const auto&) { add(folder.Path(), fs::perms::others_write); },
       "is in a folder every user can write to"},
      {"a link to a library elsewhere",
       [&](const auto&, const auto& lib) {
         fs::remove(lib);
         fs::create_symlink(good, lib);
       },
       ", outside the program's folder"},
      {"a link to a versioned name beside it",
       [&](const auto& folder, const auto& lib) {
         fs::rename(lib, folder.File("libVanta_dll.so.1.0"));
         fs::create_symlink("libVanta_dll.so.1.0", lib);
       },
       ""},
      {"a link to nothing",
       [&](const auto&, const auto& lib) {
         fs::remove(lib);
         fs::create_symlink("libVanta_dll.so.2", lib);
       },
       "is a link to a file that is not there"},
      {"no library at all",
       [&](const auto& folder, const auto&) { folder.Write("libVanta_dll.so", "this is not a shared library\n"); },
       "is not a library Kestra can load: "},
  };
  for (const FileCase& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempFolder folder;
    const std::string library = folder.File("libVanta_dll.so");
    fs::copy_file(good, library);
    c.arrange(folder, library);
    VantaModule module(TestPluginSetup(folder.Path()));
    EXPECT_EQ(module.IsLoaded(), !*c.problem) << module.Problem();
    EXPECT_TRUE(Contains(module.Problem(), c.problem)) << module.Problem();
    EXPECT_EQ(module.VersionText(), *c.problem ? "n/a" : "1.0");
    fs::permissions(folder.Path(), fs::perms::others_write, fs::perm_options::remove);
  }
}

TEST(PluginRunnerTest, StartedByHandItSaysWhatItIsFor) {
  const test::ToolRun run = test::RunProgram(KESTRA_PLUGIN_RUNNER, "", true);
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_TRUE(Contains(run.out, "usage: kestra-plugin-runner")) << run.out;
  EXPECT_EQ(test::RunProgram(KESTRA_PLUGIN_RUNNER, "--run-plugin", true).exitCode, 2) << "without Kestra's socket";
}

}  // namespace
}  // namespace kestra
