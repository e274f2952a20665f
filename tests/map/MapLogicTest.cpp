#include <gtest/gtest.h>

#include <thread>

#include "display/map/BaseMapMask.h"
#include "display/map/EngineSignals.h"
#include "display/map/LineClipper.h"

namespace kestra {
namespace {

TEST(BaseMapMask, FromMapMask2) {
  // The default: everything on, labels for the items that have them.
  uint32_t m = basemapmask::FromMapMask2(0x7FE07FE);
  for (int c : {1, 2, 3, 4, 5, 6, 7, 10}) EXPECT_TRUE(m & basemapmask::EnableBit(c)) << c;
  EXPECT_TRUE(m & 0x800);
  EXPECT_TRUE(m & basemapmask::LabelBit(4));
  EXPECT_EQ(basemapmask::FromMapMask2(0x7FE07FF), 0u);  // "Enable Map Display" cleared
  // A label bit without its item does nothing.
  uint32_t roadsOff = basemapmask::FromMapMask2(0x7FE07FE & ~(1u << 4));
  EXPECT_FALSE(roadsOff & basemapmask::EnableBit(2));
  EXPECT_FALSE(roadsOff & basemapmask::LabelBit(2));
  EXPECT_EQ(basemapmask::FromMapMask2(0) & 0x300, 0x300u);  // water and land of .hi.map always
}

TEST(LineClipper, ClipsToTheRectangle) {
  LineClipper clip(0, 0, 100, 100);
  double x0 = -50, y0 = 50, x1 = 150, y1 = 50;
  ASSERT_TRUE(clip.Clip(x0, y0, x1, y1));
  EXPECT_DOUBLE_EQ(x0, 0);
  EXPECT_DOUBLE_EQ(x1, 100);
  double a = -10, b = -10, c = -5, d = 200;
  EXPECT_FALSE(clip.Clip(a, b, c, d));
  double e = -1e9, f = -1e9, g = 1e9, h = 1e9;  // far off both ways: the diagonal remains
  ASSERT_TRUE(clip.Clip(e, f, g, h));
  EXPECT_NEAR(e, 0, 1e-6);
  EXPECT_NEAR(h, 100, 1e-6);
}

TEST(EngineSignals, AutoResetAndManualSignals) {
  EngineSignals s;
  EXPECT_TRUE(s.IsSet(EngineSignals::kIdle));
  s.Set(EngineSignals::kRequest | EngineSignals::kQuit);
  EXPECT_EQ(s.Wait(EngineSignals::kRequest | EngineSignals::kQuit), EngineSignals::kRequest | EngineSignals::kQuit);
  EXPECT_FALSE(s.IsSet(EngineSignals::kRequest));
  EXPECT_TRUE(s.IsSet(EngineSignals::kQuit));
  std::thread t([&] { s.Set(EngineSignals::kGo); });
  EXPECT_EQ(s.Wait(EngineSignals::kGo, EngineSignals::kBusy), EngineSignals::kGo);
  t.join();
  EXPECT_TRUE(s.IsSet(EngineSignals::kBusy));
}

}  // namespace
}  // namespace kestra
