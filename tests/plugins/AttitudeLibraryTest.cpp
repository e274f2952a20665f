// The reference attitude library: its sentence, its memory and the picture it draws.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "AttitudeSentence.h"
#include "AttitudeState.h"
#include "gps/NmeaText.h"
#include "plugins/TestPlugins.h"
#include "plugins/VantaModule.h"

// Fontconfig, which cairo asks for the library's fonts, keeps its caches to the end of the
// process; once the library is unloaded the leak checker of sanitizer builds sees them as lost.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace kestra {
namespace {

using test::Nmea;

struct SentenceCase {
  std::string sentence;
  bool valid;
  double roll, pitch, yaw;
};

TEST(AttitudeSentenceTest, ReadsRollPitchAndYawWithTheirChecksum) {
  const std::vector<SentenceCase> cases = {
      {Nmea("RPY,20.5,-3.25,271.0"), true, 20.5, -3.25, 271.0},
      {Nmea("RPY,-180,90,0"), true, -180, 90, 0},
      {Nmea("RPY,+5,0,360"), true, 5, 0, 0},  // 360 is north, kept as 0
      {Nmea("RPY,20.5,-3.25,271.0") + "\r\n", true, 20.5, -3.25, 271.0},
      {"$RPY,20.5,-3.25,271.0*00", false, 0, 0, 0},  // wrong checksum
      {"$RPY,20.5,-3.25,271.0", false, 0, 0, 0},     // none
      {Nmea("RPY,181,0,0"), false, 0, 0, 0},         // out of range
      {Nmea("RPY,0,-91,0"), false, 0, 0, 0},
      {Nmea("RPY,0,0,-1"), false, 0, 0, 0},
      {Nmea("RPY,1,2"), false, 0, 0, 0},             // a field short
      {Nmea("RPY,1,2,3,4"), false, 0, 0, 0},         // one too many
      {Nmea("RPY,1,,3"), false, 0, 0, 0},
      {Nmea("RPY,1x,2,3"), false, 0, 0, 0},
      {Nmea("RPY,nan,2,3"), false, 0, 0, 0},
      {Nmea("GPRPY,1,2,3"), false, 0, 0, 0},
  };
  for (const SentenceCase& c : cases) {
    SCOPED_TRACE(c.sentence);
    std::optional<vanta::Attitude> a = vanta::ParseAttitudeSentence(c.sentence);
    ASSERT_EQ(a.has_value(), c.valid);
    if (!a) continue;
    EXPECT_DOUBLE_EQ(a->roll, c.roll);
    EXPECT_DOUBLE_EQ(a->pitch, c.pitch);
    EXPECT_DOUBLE_EQ(a->yaw, c.yaw);
  }
}

TEST(AttitudeStateTest, ResetLevelsTheAttitudeShownAndOldDataGoesStale) {
  vanta::AttitudeState state;
  EXPECT_FALSE(state.HasAttitude());
  EXPECT_FALSE(state.Tick());
  ASSERT_TRUE(state.Accept(Nmea("RPY,10,4,90")));
  EXPECT_FALSE(state.Accept("$RPY,99,99,99*00"));  // a bad sentence changes nothing
  EXPECT_DOUBLE_EQ(state.Shown().roll, 10);
  state.Reset();
  EXPECT_DOUBLE_EQ(state.Shown().roll, 0);
  EXPECT_DOUBLE_EQ(state.Shown().pitch, 0);
  EXPECT_DOUBLE_EQ(state.Shown().yaw, 90);  // the heading is not levelled
  ASSERT_TRUE(state.Accept(Nmea("RPY,15,2,90")));
  EXPECT_DOUBLE_EQ(state.Shown().roll, 5);
  EXPECT_DOUBLE_EQ(state.Shown().pitch, -2);
  // A roll offset near the end of the scale still reads the short way round.
  ASSERT_TRUE(state.Accept(Nmea("RPY,-175,2,90")));
  EXPECT_DOUBLE_EQ(state.Shown().roll, 175);

  // The tick after a sentence is not a quiet one; then come the quiet ones.
  for (int i = 0; i < vanta::AttitudeState::kStaleTicks; ++i) EXPECT_TRUE(state.Tick()) << i;
  EXPECT_FALSE(state.Tick());
  EXPECT_TRUE(state.Stale());
  ASSERT_TRUE(state.Accept(Nmea("RPY,0,0,0")));
  EXPECT_TRUE(state.Tick());
}

// The real library drawing into a small surface.
class AttitudeLibraryDrawTest : public ::testing::Test {
 protected:
  static constexpr int kWidth = 400, kHeight = 300;
  AttitudeLibraryDrawTest()
      : module_(test::TestPluginSetup(std::filesystem::path(KESTRA_ATTITUDE_LIBRARY).parent_path().string())),
        pixels_(kWidth * kHeight, 0) {}

  void Draw() {
    KestraSurface surface{reinterpret_cast<uint8_t*>(pixels_.data()), kWidth, kHeight, kWidth * 4,
                          KESTRA_PIXEL_XRGB32};
    KestraRect rect{0, 0, kWidth, kHeight};
    ASSERT_EQ(module_.Draw(surface, rect), 1);
  }
  // Sky is mostly blue, ground mostly red-brown.
  bool Sky(int x, int y) const {
    uint32_t p = pixels_[y * kWidth + x];
    return (p & 0xff) > ((p >> 16) & 0xff);
  }
  bool Ground(int x, int y) const {
    uint32_t p = pixels_[y * kWidth + x];
    return ((p >> 16) & 0xff) > (p & 0xff);
  }

  VantaModule module_;
  std::vector<uint32_t> pixels_;
};

TEST_F(AttitudeLibraryDrawTest, TheHorizonBanksAndPitchesAsTheSentencesSay) {
  ASSERT_TRUE(module_.IsLoaded()) << module_.LoadError();
  EXPECT_EQ(module_.CheckVersion(), "");
  const int cx = kWidth / 2, cy = kHeight / 2;
  // Points clear of the ladder, the roll scale and the aircraft symbol.
  const int rightX = cx + 120, leftX = cx - 120;

  // Before the first attitude: no horizon, neither sky nor ground.
  Draw();
  EXPECT_FALSE(Sky(rightX, cy - 40) || Ground(rightX, cy - 40));
  EXPECT_FALSE(Sky(rightX, cy + 40) || Ground(rightX, cy + 40));

  ASSERT_EQ(module_.ProcessMessage(Nmea("RPY,0,0,0").c_str()), 1);
  Draw();
  // The surface's format: every pixel written with 0xff in its top byte.
  for (uint32_t p : pixels_) ASSERT_EQ(p >> 24, 0xffu);
  EXPECT_TRUE(Sky(rightX, cy - 40));
  EXPECT_TRUE(Ground(rightX, cy + 40));
  EXPECT_TRUE(Sky(leftX, cy - 40));

  // Banked 30 degrees right: the horizon rises to the right (69 px at 120 px out) and sinks
  // to the left.
  ASSERT_EQ(module_.ProcessMessage(Nmea("RPY,30,0,0").c_str()), 1);
  Draw();
  EXPECT_TRUE(Ground(rightX, cy - 40));
  EXPECT_TRUE(Sky(leftX, cy + 40));

  // Nose up 10 degrees (6 px a degree here): the horizon drops 60 px.
  ASSERT_EQ(module_.ProcessMessage(Nmea("RPY,0,10,0").c_str()), 1);
  Draw();
  EXPECT_TRUE(Sky(rightX, cy + 40));
  EXPECT_TRUE(Ground(rightX, cy + 80));

  // RESET takes this attitude as level.
  ASSERT_EQ(module_.ResetAttitude(), 1);
  Draw();
  EXPECT_TRUE(Ground(rightX, cy + 40));
  ASSERT_EQ(module_.ProcessMessage("$RPY,0,0,0*00"), 0);  // a bad checksum is refused
}

TEST_F(AttitudeLibraryDrawTest, ASurfaceItCannotUseIsLeftAlone) {
  ASSERT_TRUE(module_.IsLoaded()) << module_.LoadError();
  KestraRect rect{0, 0, kWidth, kHeight};
  KestraSurface wrongFormat{reinterpret_cast<uint8_t*>(pixels_.data()), kWidth, kHeight, kWidth * 4, 7};
  KestraSurface shortStride{reinterpret_cast<uint8_t*>(pixels_.data()), kWidth, kHeight, kWidth * 2,
                            KESTRA_PIXEL_XRGB32};
  KestraSurface noPixels{nullptr, kWidth, kHeight, kWidth * 4, KESTRA_PIXEL_XRGB32};
  for (const KestraSurface* s : {&wrongFormat, &shortStride, &noPixels}) EXPECT_EQ(module_.Draw(*s, rect), 0);
  KestraSurface good{reinterpret_cast<uint8_t*>(pixels_.data()), kWidth, kHeight, kWidth * 4, KESTRA_PIXEL_XRGB32};
  KestraRect outside{kWidth, 0, kWidth + 50, kHeight};
  EXPECT_EQ(module_.Draw(good, outside), 0);
  for (uint32_t p : pixels_) ASSERT_EQ(p, 0u);
}

}  // namespace
}  // namespace kestra
