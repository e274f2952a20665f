// Any bytes as a ".trk" track file: read, drawn (the points since the last frame) and written
// back. A file that reads must keep every point through a write and a second read (each read
// ends the track with a break, so breaks are not counted).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <string_view>

#include "nav/TrackLog.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  kestra::TrackLog track([] { return std::time_t{1'800'000'000}; });
  if (!track.FromText(bytes)) return 0;
  (void)track.PointsSince();
  auto points = [](const kestra::TrackLog& log) {
    size_t count = 0;
    for (const auto& entry : log.Entries()) count += entry.has_value();
    return count;
  };
  kestra::TrackLog again([] { return std::time_t{1'800'000'000}; });
  if (!again.FromText(track.ToText()) || points(again) != points(track)) std::abort();
  return 0;
}
