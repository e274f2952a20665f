#include <gtest/gtest.h>

#include <vector>

#include "display/map/PageCorners.h"

namespace kestra {
namespace {

const PageFrame kPage{800, 600, 400, 300};

TEST(PageCorners, NorthUpCornersAreThePageAroundTheAircraft) {
  PageCorners c = PageCorners::Compute({1000, 1000}, kPage, 0);
  EXPECT_EQ(c.corner[0], (IntPoint{600, 700}));
  EXPECT_EQ(c.corner[2], (IntPoint{1400, 1300}));
  EXPECT_EQ(PageCorners::Compute({1000, 1000}, kPage, kNoRotation).corner[0], (IntPoint{600, 700}));
}

TEST(PageCorners, TrackUpTurnsTheCornersAroundTheAircraft) {
  // Heading east: the page's top left lies ahead and to the left, north-east of the aircraft.
  PageCorners c = PageCorners::Compute({1000, 1000}, kPage, 90);
  EXPECT_EQ(c.corner[0], (IntPoint{1300, 600}));
  EXPECT_EQ(c.corner[1], (IntPoint{1300, 1400}));
  EXPECT_EQ(c.corner[3], (IntPoint{700, 600}));
}

TEST(PageCorners, CoverageFlags) {
  struct Case {
    IntPoint aircraft;
    int rotation;
    int flags;
  };
  // Frame 2000 x 2000; the page reaches 400 px left/right and 300 px up/down.
  const Case cases[] = {
      {{1000, 1000}, 0, 0},
      {{449, 1000}, 0, kCoverNearEdge},                  // left corners 49 px from the edge
      {{450, 1000}, 0, 0},                               // exactly 50 px: clear
      {{1000, 1651}, 0, kCoverNearEdge},                 // bottom corners 49 px from the bottom
      {{399, 1000}, 0, kCoverNearEdge | kCoverOutside},  // a corner outside
      {{1000, 1000}, 45, 0},
      {{1000, 420}, 45, kCoverNearEdge | kCoverOutside},  // turned corners reach higher
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PageCorners::Compute(c.aircraft, kPage, c.rotation).Coverage(2000, 2000), c.flags)
        << c.aircraft.x << "," << c.aircraft.y << " @" << c.rotation;
  }
}

// A 4 x 4 frame whose pixel (x, y) holds 10 * y + x.
std::vector<uint8_t> Numbered() {
  std::vector<uint8_t> v(16);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) v[y * 4 + x] = uint8_t(10 * y + x);
  return v;
}

TEST(RotateCopy, NorthUpCopiesAndLeavesUncoveredPixels) {
  std::vector<uint8_t> src = Numbered(), dst(16, 99);
  PageCorners c;
  c.corner = {IntPoint{1, 1}, IntPoint{5, 1}, IntPoint{5, 5}, IntPoint{1, 5}};
  RotateCopy(src.data(), 4, 4, 4, dst.data(), 4, 4, 4, c);
  EXPECT_EQ(dst[0], 11);
  EXPECT_EQ(dst[2 * 4 + 2], 33);
  EXPECT_EQ(dst[3], 99);   // source column 4 lies outside
  EXPECT_EQ(dst[12], 99);  // source row 4 lies outside
}

TEST(RotateCopy, QuarterTurnReadsColumnsAsRows) {
  std::vector<uint8_t> src = Numbered(), dst(16, 99);
  PageCorners c;
  // Page x runs down the frame, page y runs right to left: a quarter turn.
  c.corner = {IntPoint{3, 0}, IntPoint{3, 4}, IntPoint{-1, 4}, IntPoint{-1, 0}};
  RotateCopy(src.data(), 4, 4, 4, dst.data(), 4, 4, 4, c);
  EXPECT_EQ(dst[0], 3);           // page (0,0) <- frame (3,0)
  EXPECT_EQ(dst[1], 13);          // page (1,0) <- frame (3,1)
  EXPECT_EQ(dst[1 * 4 + 0], 2);   // page (0,1) <- frame (2,0)
  EXPECT_EQ(dst[3 * 4 + 3], 30);  // page (3,3) <- frame (0,3)
}

}  // namespace
}  // namespace kestra

namespace kestra {
namespace {

TEST(RotateCopy, MatchesThePixelByPixelRuleAtAnyTurn) {
  // Reference: step the source in 16.16 and copy only what lies inside the frame.
  // Larger than one block of the turned copy, so that blocks and bands meet. Rows of whole
  // 32-bit words (stride 172) take the eight-pixel path where the processor has it, odd
  // rows (171) the plain one.
  const int sw = 171, sh = 113, dw = 150, dh = 70;
  for (const int stride : {171, 172}) {
    std::vector<uint8_t> src(stride * sh);
    for (size_t i = 0; i < src.size(); ++i) src[i] = uint8_t(i * 7 + 1);
    const PageFrame page{dw, dh, 75, 40};
    for (int rotation = 0; rotation < 360; rotation += 13) {
      for (IntPoint aircraft : {IntPoint{85, 56}, IntPoint{10, 3}, IntPoint{190, -20}}) {
        PageCorners c = PageCorners::Compute(aircraft, page, rotation);
        std::vector<uint8_t> got(dw * dh, 0), want(dw * dh, 0);
        RotateCopy(src.data(), sw, sh, stride, got.data(), dw, dh, dw, c);
        const int64_t one = 1 << 16;
        int64_t colX = int64_t(c.corner[1].x - c.corner[0].x) * one / dw;
        int64_t colY = int64_t(c.corner[1].y - c.corner[0].y) * one / dw;
        int64_t rowX = int64_t(c.corner[3].x - c.corner[0].x) * one / dh;
        int64_t rowY = int64_t(c.corner[3].y - c.corner[0].y) * one / dh;
        for (int y = 0; y < dh; ++y) {
          for (int x = 0; x < dw; ++x) {
            int64_t sx = c.corner[0].x * one + y * rowX + x * colX, sy = c.corner[0].y * one + y * rowY + x * colY;
            if (sx >= 0 && sy >= 0 && sx < sw * one && sy < sh * one)
              want[y * dw + x] = src[(sy >> 16) * stride + (sx >> 16)];
          }
        }
        EXPECT_EQ(got, want) << rotation << " at " << aircraft.x << "," << aircraft.y;
        // Through a palette, with what lies beyond the frame filled in the same pass.
        std::vector<uint32_t> palette(256), composed(dw * dh, 0xDEADBEEFu), expected(dw * dh);
        for (int i = 0; i < 256; ++i) palette[i] = 0xFF000000u | uint32_t(i) * 0x010203u;
        const uint32_t background = 0xFF123456u;
        RotateCopy(src.data(), sw, sh, stride, composed.data(), dw, dh, dw, c, palette.data(), &background);
        for (int y = 0; y < dh; ++y) {
          for (int x = 0; x < dw; ++x) {
            int64_t sx = c.corner[0].x * one + y * rowX + x * colX, sy = c.corner[0].y * one + y * rowY + x * colY;
            bool inside = sx >= 0 && sy >= 0 && sx < sw * one && sy < sh * one;
            expected[y * dw + x] = inside ? palette[src[(sy >> 16) * stride + (sx >> 16)]] : background;
          }
        }
        EXPECT_EQ(composed, expected) << rotation << " at " << aircraft.x << "," << aircraft.y << " stride " << stride;
      }
    }
  }
}

}  // namespace
}  // namespace kestra
