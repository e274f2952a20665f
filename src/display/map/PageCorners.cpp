#include "display/map/PageCorners.h"

#include <algorithm>
#include <cmath>

#include "display/map/WorkerPool.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define KESTRA_GATHER_COPY 1
#endif

namespace kestra {

PageCorners PageCorners::Compute(IntPoint aircraft, const PageFrame& page, int rotationDeg) {
  const int xs[4] = {0, page.width, page.width, 0};
  const int ys[4] = {0, 0, page.height, page.height};
  bool rotate = rotationDeg != 0 && rotationDeg != kNoRotation;
  PageCorners out;
  for (int i = 0; i < 4; ++i) {
    int dx = xs[i] - page.centreX, dy = ys[i] - page.centreY;
    IntPoint r{dx, dy};
    if (rotate) {
      // Turned in north-up (y up) terms, as the track is measured clockwise from north.
      IntPoint t = RotatePoint(dx, -dy, -rotationDeg);
      r = {t.x, -t.y};
    }
    out.corner[i] = {aircraft.x + r.x, aircraft.y + r.y};
  }
  return out;
}

int PageCorners::Coverage(int w, int h, int margin) const {
  bool near = false;
  for (const IntPoint& c : corner) {
    if (c.x < 0 || c.y < 0 || c.x >= w || c.y >= h) return kCoverNearEdge | kCoverOutside;
    if (c.x < margin || c.y < margin || c.x >= w - margin || c.y >= h - margin) near = true;
  }
  return near ? kCoverNearEdge : 0;
}

PageMapping PageCorners::Mapping(const PageFrame& page) const {
  // Frame offset = colStep * px + rowStep * py; the page mapping is its inverse.
  double cx = page.width > 0 ? double(corner[1].x - corner[0].x) / page.width : 0;
  double cy = page.width > 0 ? double(corner[1].y - corner[0].y) / page.width : 0;
  double rx = page.height > 0 ? double(corner[3].x - corner[0].x) / page.height : 0;
  double ry = page.height > 0 ? double(corner[3].y - corner[0].y) / page.height : 0;
  double det = cx * ry - rx * cy;
  PageMapping m;
  m.ox = corner[0].x;
  m.oy = corner[0].y;
  if (det == 0) return m;
  m.a = ry / det;
  m.b = -rx / det;
  m.c = -cy / det;
  m.d = cx / det;
  m.valid = true;
  return m;
}

namespace {
// Narrows [from, to) to the x with 0 <= start + x * step < limit.
void ClampSpan(int64_t start, int64_t step, int64_t limit, int& from, int& to) {
  auto inside = [&](int x) {
    int64_t v = start + x * step;
    return v >= 0 && v < limit;
  };
  if (step == 0) {
    if (!inside(0)) to = from;
    return;
  }
  // First estimate in floating point, then settle the ends exactly.
  double a = -double(start) / double(step), b = double(limit - start) / double(step);
  double lo = std::min(a, b), hi = std::max(a, b);
  int f = int(std::clamp(std::floor(lo), double(from), double(to)));
  int t = int(std::clamp(std::ceil(hi) + 1, double(from), double(to)));
  while (f < t && !inside(f)) ++f;
  while (t > f && !inside(t - 1)) --t;
  from = f;
  to = t;
}
// One span of a turned page row: `count` pixels whose source positions (16.16) start at
// (sx, sy) and step by (stepX, stepY), all inside the frame.
struct SpanWalk {
  uint32_t sx, sy, stepX, stepY;
  int count;
};

#ifdef KESTRA_GATHER_COPY
bool HasGather() {
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
}

// Eight pixels at a time with the same integer steps as the plain loop, so the result is
// identical. The frame bytes are read as the aligned 32-bit words holding them, which lie
// inside the bitmap when it starts on a 4-byte boundary and its rows are whole words. Returns
// how many pixels it did (a multiple of 8); the caller does the rest.
__attribute__((target("avx2"))) int GatherSpan(const uint8_t* src, uint32_t stride, const uint32_t* palette,
                                               uint32_t* out, const SpanWalk& w) {
  const __m256i lane = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
  __m256i x = _mm256_add_epi32(_mm256_set1_epi32(int(w.sx)), _mm256_mullo_epi32(lane, _mm256_set1_epi32(int(w.stepX))));
  __m256i y = _mm256_add_epi32(_mm256_set1_epi32(int(w.sy)), _mm256_mullo_epi32(lane, _mm256_set1_epi32(int(w.stepY))));
  const __m256i stepX = _mm256_set1_epi32(int(w.stepX * 8)), stepY = _mm256_set1_epi32(int(w.stepY * 8));
  const __m256i rowBytes = _mm256_set1_epi32(int(stride));
  const __m256i three = _mm256_set1_epi32(3), lowByte = _mm256_set1_epi32(0xFF);
  const int* words = reinterpret_cast<const int*>(src);
  const int* colours = reinterpret_cast<const int*>(palette);
  int i = 0;
  for (; i + 8 <= w.count; i += 8) {
    const __m256i offset =
        _mm256_add_epi32(_mm256_mullo_epi32(_mm256_srli_epi32(y, 16), rowBytes), _mm256_srli_epi32(x, 16));
    const __m256i word = _mm256_i32gather_epi32(words, _mm256_srli_epi32(offset, 2), 4);
    const __m256i shift = _mm256_slli_epi32(_mm256_and_si256(offset, three), 3);
    const __m256i index = _mm256_and_si256(_mm256_srlv_epi32(word, shift), lowByte);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), _mm256_i32gather_epi32(colours, index, 4));
    x = _mm256_add_epi32(x, stepX);
    y = _mm256_add_epi32(y, stepY);
  }
  return i;
}
#endif

template <typename Pixel, typename Map>
void WalkSpan(const uint8_t* src, uint32_t stride, Pixel* out, SpanWalk w, Map map) {
  for (int x = 0; x < w.count; ++x, w.sx += w.stepX, w.sy += w.stepY)
    out[x] = map(src[(w.sy >> 16) * stride + (w.sx >> 16)]);
}

// Rows per task when the page is shared out over the workers.
constexpr int kBand = 32;

template <typename Pixel, typename Map, typename Spans, typename Runs>
void CopyAlong(const uint8_t* src, int sw, int sh, int sstride, Pixel* dst, int dw, int dh, int dstride,
               const PageCorners& pc, Map /*map: the span and run copies apply it*/, const Pixel* outside,
               Spans copySpan, Runs copyRun, WorkerPool* pool) {
  // What lies outside the copied columns [from, to) of a page row.
  auto fillOutside = [&](Pixel* out, int from, int to) {
    if (!outside) return;
    if (from >= to) {
      std::fill_n(out, dw, *outside);
      return;
    }
    std::fill_n(out, from, *outside);
    std::fill(out + to, out + dw, *outside);
  };
  if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0) return;
  const auto& c = pc.corner;
  constexpr int64_t kOne = 1 << 16;
  const int64_t colX = (int64_t(c[1].x - c[0].x) * kOne) / dw;
  const int64_t colY = (int64_t(c[1].y - c[0].y) * kOne) / dw;
  const int64_t rowX = (int64_t(c[3].x - c[0].x) * kOne) / dh;
  const int64_t rowY = (int64_t(c[3].y - c[0].y) * kOne) / dh;
  const int64_t limX = int64_t(sw) * kOne, limY = int64_t(sh) * kOne;
  const int64_t lineX = int64_t(c[0].x) * kOne, lineY = int64_t(c[0].y) * kOne;
  const bool straight = colY == 0 && rowX == 0 && colX == kOne && rowY == kOne;
  // North-up at the frame's own scale: whole runs of a source row.
  auto straightRows = [&](int y0, int y1) {
    for (int y = y0; y < y1; ++y) {
      int sy = int((lineY + int64_t(y) * rowY) >> 16);
      Pixel* out = dst + size_t(y) * dstride;
      if (sy < 0 || sy >= sh) {
        fillOutside(out, 0, 0);
        continue;
      }
      int sx0 = int(lineX >> 16);
      int from = std::max(0, -sx0), to = std::min(dw, sw - sx0);
      fillOutside(out, from, to);
      if (from < to) copyRun(src + size_t(sy) * sstride + sx0 + from, out + from, to - from);
    }
  };
  // Turned pages read the frame across its rows; bands of rows walked in column blocks keep
  // the rows being read in the cache.
  constexpr int kBlock = 512;
  struct Span {
    int from, to;
    int64_t x, y;  // source position of column 0
  };
  auto turnedRows = [&](int y0, int y1) {
    Span spans[kBand];
    const int rows = y1 - y0;
    for (int r = 0; r < rows; ++r) {
      const int64_t lx = lineX + int64_t(y0 + r) * rowX, ly = lineY + int64_t(y0 + r) * rowY;
      // The columns whose source lies inside the frame, so the copy needs no test per pixel.
      int from = 0, to = dw;
      ClampSpan(lx, colX, limX, from, to);
      ClampSpan(ly, colY, limY, from, to);
      spans[r] = {from, to, lx, ly};
      fillOutside(dst + size_t(y0 + r) * dstride, from, to);
    }
    for (int x0 = 0; x0 < dw; x0 += kBlock) {
      const int x1 = std::min(dw, x0 + kBlock);
      for (int r = 0; r < rows; ++r) {
        const int from = std::max(x0, spans[r].from), to = std::min(x1, spans[r].to);
        if (from >= to) continue;
        Pixel* out = dst + size_t(y0 + r) * dstride;
        // Inside the span every source position is within the frame, so it fits 32 bits
        // (frames are far smaller than 32768 pixels) and needs no test.
        copySpan(out + from, SpanWalk{uint32_t(spans[r].x + from * colX), uint32_t(spans[r].y + from * colY),
                                      uint32_t(colX), uint32_t(colY), to - from});
      }
    }
  };
  const int bands = (dh + kBand - 1) / kBand;
  auto band = [&](int i) {
    const int y0 = i * kBand, y1 = std::min(dh, y0 + kBand);
    if (straight) straightRows(y0, y1); else turnedRows(y0, y1);
  };
  if (pool) {
    pool->Run(bands, band, true);
  } else {
    for (int i = 0; i < bands; ++i) band(i);
  }
}

}  // namespace

void RotateCopy(const uint8_t* src, int sw, int sh, int sstride, uint8_t* dst, int dw, int dh, int dstride,
                const PageCorners& pc) {
  auto same = [](uint8_t v) { return v; };
  CopyAlong(
      src, sw, sh, sstride, dst, dw, dh, dstride, pc, same, static_cast<uint8_t*>(nullptr),
      [&](uint8_t* out, const SpanWalk& w) { WalkSpan(src, uint32_t(sstride), out, w, same); },
      [](const uint8_t* row, uint8_t* out, int count) { std::copy_n(row, count, out); }, nullptr);
}

void RotateCopy(const uint8_t* src, int sw, int sh, int sstride, uint32_t* dst, int dw, int dh, int dstride,
                const PageCorners& pc, const uint32_t* palette, const uint32_t* outside, WorkerPool* pool) {
  auto colour = [palette](uint8_t v) { return palette[v]; };
  const uint32_t stride = uint32_t(sstride);
  // Straight runs stay one load per pixel: a gather does no better there.
  auto plainRun = [&](const uint8_t* row, uint32_t* out, int count) {
    for (int x = 0; x < count; ++x) out[x] = palette[row[x]];
  };
#ifdef KESTRA_GATHER_COPY
  if (HasGather() && reinterpret_cast<uintptr_t>(src) % 4 == 0 && sstride % 4 == 0) {
    CopyAlong(
        src, sw, sh, sstride, dst, dw, dh, dstride, pc, colour, outside,
        [&](uint32_t* out, SpanWalk w) {
          const int done = GatherSpan(src, stride, palette, out, w);
          w.sx += uint32_t(done) * w.stepX;
          w.sy += uint32_t(done) * w.stepY;
          w.count -= done;
          WalkSpan(src, stride, out + done, w, colour);
        },
        plainRun, pool);
    return;
  }
#endif
  CopyAlong(
      src, sw, sh, sstride, dst, dw, dh, dstride, pc, colour, outside,
      [&](uint32_t* out, const SpanWalk& w) { WalkSpan(src, stride, out, w, colour); }, plainRun, pool);
}

}  // namespace kestra
