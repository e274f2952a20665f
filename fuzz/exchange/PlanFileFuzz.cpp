// The plan readers of other programs' files: the input is one file of the format named by
// KESTRA_FUZZ_EXTENSION ("gpx", "fpl", "lnmpln", "fms"). A plan that reads is written in
// every format and must read back (when all its waypoints have a place, as the document's
// always have): our own files never fail our readers.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "exchange/PlanFormats.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kestra;
  const PlanFormat format = *PlanFormatOf("fuzz." KESTRA_FUZZ_EXTENSION);
  ExchangePlan plan;
  if (!ReadExchangePlanText(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz", format, plan).empty())
    return 0;
  // The writers take the document's plans, whose waypoints all have a place.
  for (const ExchangeWaypoint& w : plan.waypoints)
    if (!w.position.IsValid()) return 0;
  for (PlanFormat other : {PlanFormat::kGpx, PlanFormat::kGarmin, PlanFormat::kLittleNavmap, PlanFormat::kXPlane}) {
    std::vector<std::string> notes;
    const std::string text = ExchangePlanText(plan, other, notes);
    ExchangePlan back;
    const std::string error = ReadExchangePlanText(text, "written", other, back);
    if (!error.empty() || back.waypoints.size() != plan.waypoints.size()) {
      std::fprintf(stderr, "Kestra's own file does not read back: %s\n%s\n", error.c_str(), text.c_str());
      std::abort();
    }
  }
  return 0;
}
