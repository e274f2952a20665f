/*
 * Checks that the pointer starts 2 px below the track box and that its tip lies at the given x.
 */
#include "display/pages/map/MapTrackBox.h"

#include <gtest/gtest.h>

namespace kestra {
namespace {

TEST(MapTrackBoxTest, PointerHangsUnderTheBox) {
  const MapTrackBox m = MapTrackBoxAt(500, 20, 24, 96);
  EXPECT_EQ(m.box, (PixelRect{480, 5, 524, 29}));
  EXPECT_EQ(m.pointer[0], (IntPoint{480, 31}));
  EXPECT_EQ(m.pointer[2], (IntPoint{500, 36}));
  EXPECT_EQ(m.pointer[4], (IntPoint{524, 31}));
}

}  // namespace
}  // namespace kestra
