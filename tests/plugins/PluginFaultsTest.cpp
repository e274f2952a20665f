// Libraries that crash, end their process or hang: Kestra goes on, starts the library again a
// few times with a message each time, and then leaves it off.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cerrno>
#include <vector>

#include "plugins/TestPlugins.h"
#include "plugins/VantaModule.h"

namespace kestra {
namespace {

using test::TestPluginFolder;
using test::TestPluginSetup;

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// One whole-page drawing of a small surface; the pixels stay as they were when the library
// died in it.
int DrawOnce(VantaModule& module, std::vector<uint32_t>& pixels) {
  pixels.assign(8 * 6, 0x00112233u);
  KestraSurface surface{reinterpret_cast<uint8_t*>(pixels.data()), 8, 6, 8 * 4, KESTRA_PIXEL_XRGB32};
  return module.Draw(surface, KestraRect{0, 0, 8, 6});
}

// No runner is left behind unreaped once the module is gone.
bool NoChildLeft() { return ::waitpid(-1, nullptr, WNOHANG) == -1 && errno == ECHILD; }

struct FaultCase {
  const char* variant;
  const char* how;  // a part of the notices
};

class PluginFaultTest : public ::testing::TestWithParam<FaultCase> {};

TEST_P(PluginFaultTest, TheLibraryIsStartedAgainAFewTimesThenSwitchedOff) {
  const FaultCase& c = GetParam();
  {
    PluginModule::Setup setup = TestPluginSetup(TestPluginFolder(c.variant));
    setup.startTimeoutMs = 1000;  // for the one that hangs: its first call waits this long,
    setup.callTimeoutMs = 300;    // the others this
    setup.restarts = 3;
    VantaModule module(setup);
    ASSERT_TRUE(module.IsLoaded()) << module.LoadError();
    std::vector<uint32_t> pixels;
    for (int death = 1; death <= 3; ++death) {
      SCOPED_TRACE(death);
      EXPECT_EQ(DrawOnce(module, pixels), 0);
      EXPECT_EQ(pixels[0], 0x00112233u) << "nothing of a failed drawing reaches the page";
      const std::vector<std::string> notices = module.TakeNotices();
      ASSERT_EQ(notices.size(), 1u);
      EXPECT_TRUE(Contains(notices[0], "The attitude plug-in ")) << notices[0];
      EXPECT_TRUE(Contains(notices[0], c.how)) << notices[0];
      EXPECT_TRUE(Contains(notices[0], " in Draw and was started again (" + std::to_string(death) + " of 3).")) << notices[0];
      // A fresh process: the library's counters start again, its other entry points work.
      EXPECT_TRUE(module.IsLoaded());
      EXPECT_EQ(module.CheckAlive(), 1);
      EXPECT_EQ(module.ProcessMessage("$RPY,1,2,3*00"), 1);
    }
    EXPECT_EQ(DrawOnce(module, pixels), 0);
    const std::vector<std::string> last = module.TakeNotices();
    ASSERT_EQ(last.size(), 1u);
    EXPECT_TRUE(Contains(last[0], " in Draw again and is switched off until Kestra starts again.")) << last[0];
    EXPECT_FALSE(module.IsLoaded());
    EXPECT_TRUE(Contains(module.Problem(), "switched off after 4 failures")) << module.Problem();
    // Off, it is not started again.
    EXPECT_EQ(module.CheckAlive(), 0);
    EXPECT_EQ(DrawOnce(module, pixels), 0);
    EXPECT_TRUE(module.TakeNotices().empty());
  }
  EXPECT_TRUE(NoChildLeft());
}

INSTANTIATE_TEST_SUITE_P(Faults, PluginFaultTest,
                         ::testing::Values(FaultCase{"crashdraw", ""},  // the signal's name, or a sanitizer's exit
                                           FaultCase{"exitdraw", "ended its process (exit code 3)"},
                                           FaultCase{"hangdraw", "did not answer within "}),
                         [](const auto& info) { return std::string(info.param.variant); });

TEST(PluginFaultsTest, ACrashWhileLoadingRefusesTheLibraryAtOnce) {
  {
    VantaModule module(TestPluginSetup(TestPluginFolder("crashinit")));
    EXPECT_FALSE(module.IsLoaded());
    EXPECT_TRUE(Contains(module.Problem(), TestPluginFolder("crashinit") + "/libVanta_dll.so ")) << module.Problem();
    EXPECT_TRUE(Contains(module.Problem(), " while loading")) << module.Problem();
    EXPECT_EQ(module.VersionText(), "n/a");
    EXPECT_TRUE(module.TakeNotices().empty()) << "told at load, in the load report";
  }
  EXPECT_TRUE(NoChildLeft());
}

TEST(PluginFaultsTest, AGoodLibraryEndsWithItsModule) {
  { VantaModule module(TestPluginSetup(TestPluginFolder("good"))); }
  EXPECT_TRUE(NoChildLeft());
}

}  // namespace
}  // namespace kestra
