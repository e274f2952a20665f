// Feeds arbitrary module bytes, line by line, to the attitude library's reader and memory,
// resets and ticks in between, and paints what it kept into a small surface, so values at
// the ends of their ranges reach the drawing too.
#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "AttitudeState.h"
#include "HorizonPainter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  vanta::AttitudeState state;
  size_t start = 0;
  while (start < bytes.size()) {
    size_t end = bytes.find('\n', start);
    if (end == std::string_view::npos) end = bytes.size();
    std::string_view line = bytes.substr(start, end - start);
    if (line == "R") state.Reset();
    else if (line.empty()) state.Tick();
    else state.Accept(line);
    start = end + 1;
  }
  constexpr int kWidth = 64, kHeight = 48;
  std::vector<uint32_t> pixels(kWidth * kHeight);
  cairo_surface_t* surface = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(pixels.data()),
                                                                 CAIRO_FORMAT_ARGB32, kWidth, kHeight, kWidth * 4);
  cairo_t* cr = cairo_create(surface);
  vanta::AttitudeHealth health = !state.HasAttitude() ? vanta::AttitudeHealth::kNoData
                                 : state.Stale()      ? vanta::AttitudeHealth::kStale
                                                      : vanta::AttitudeHealth::kGood;
  vanta::PaintHorizon(cr, 0, 0, kWidth, kHeight, state.Shown(), health);
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  return 0;
}
