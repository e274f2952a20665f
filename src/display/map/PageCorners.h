#pragma once
#include <array>
#include <cstdint>

#include "core/TrigTable.h"
#include "display/map/FrameProjection.h"
#include "display/map/FrameRequest.h"

namespace kestra {

class WorkerPool;

// Where the page's corners fall in the frame bitmap: top left, top right, bottom right,
// bottom left, for the aircraft at `aircraft` (frame pixels) and the page turned by
// `rotationDeg` (0 or kNoRotation: north-up).
struct PageCorners {
  std::array<IntPoint, 4> corner{};

  static PageCorners Compute(IntPoint aircraft, const PageFrame& page, int rotationDeg);
  // kCoverNearEdge | kCoverOutside when a corner lies outside the frame, kCoverNearEdge
  // when one lies within `margin` pixels of its edge, else 0.
  int Coverage(int frameWidth, int frameHeight, int margin = 50) const;
  // The frame-to-page mapping these corners stand for.
  PageMapping Mapping(const PageFrame& page) const;
};

// Copies the frame bitmap (one byte per pixel, palette indexes) into the page bitmap along
// the corners, stepping the source position in 16.16 fixed point; page pixels whose source
// lies outside the frame keep their value.
void RotateCopy(const uint8_t* src, int srcWidth, int srcHeight, int srcStride, uint8_t* dst, int dstWidth,
                int dstHeight, int dstStride, const PageCorners& corners);
// The same into 32-bit pixels through a palette (256 entries), composing the page in one pass;
// with `outside`, the page pixels whose source lies outside the frame take that value instead,
// so the page needs no fill of its own first. Every row of the frame, the last one too, holds
// `srcStride` bytes (as in a QImage). With a pool, bands of rows are shared out over its
// threads ahead of other work, as the pilot waits for the page.
void RotateCopy(const uint8_t* src, int srcWidth, int srcHeight, int srcStride, uint32_t* dst, int dstWidth,
                int dstHeight, int dstStridePixels, const PageCorners& corners, const uint32_t* palette,
                const uint32_t* outside = nullptr, WorkerPool* pool = nullptr);

}  // namespace kestra
