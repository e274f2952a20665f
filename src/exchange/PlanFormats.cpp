/*
 * A static table ties each plan format to its extension and dialog entry, and the lookups from
 * path to format and from format to entry walk that table. Plans of other programs pass through
 * two switches: one hands a file's bytes to the format's reader, the other asks the format's
 * writer for text. The reading functions report problems as text, where an empty string means
 * success.
 */
#include "exchange/PlanFormats.h"

#include <ctime>

#include "core/TextCase.h"
#include "exchange/GarminFplFile.h"
#include "exchange/GpxFile.h"
#include "exchange/LnmPlanFile.h"
#include "exchange/XPlaneFmsFile.h"
#include "platform/AtomicFile.h"

namespace kestra {

const std::vector<PlanFormatInfo>& PlanFormats() {
  static const std::vector<PlanFormatInfo> formats = {
      {PlanFormat::kKestra, "fp", "Kestra Files (*.fp)", false},
      {PlanFormat::kFliteStar, "txt", "FliteStar Files (*.txt)", true},
      {PlanFormat::kGpx, "gpx", "GPX Files (*.gpx)", false},
      {PlanFormat::kGarmin, "fpl", "Garmin Flight Plans (*.fpl)", false},
      {PlanFormat::kLittleNavmap, "lnmpln", "Little Navmap Plans (*.lnmpln)", false},
      {PlanFormat::kXPlane, "fms", "X-Plane Flight Plans (*.fms)", false},
  };
  return formats;
}

// The dot takes part in the comparison, so "trip.fpl" matches the Garmin entry and not "fp", and a
// name like "myfp" without a dot matches nothing.
std::optional<PlanFormat> PlanFormatOf(std::string_view path) {
  for (const PlanFormatInfo& info : PlanFormats())
    if (EndsWithIgnoringCase(path, std::string(".") + info.extension)) return info.format;
  return std::nullopt;
}

const PlanFormatInfo& InfoOf(PlanFormat format) {
  for (const PlanFormatInfo& info : PlanFormats())
    if (info.format == format) return info;
  // The function returns a reference and must refer to something, so a format without an entry
  // gets the table's first one.
  return PlanFormats().front();
}

bool IsExchangeFormat(PlanFormat format) { return format != PlanFormat::kKestra && format != PlanFormat::kFliteStar; }

std::string FileNameOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string ReadExchangePlanText(std::string_view bytes, const std::string& fileName, PlanFormat format,
                                 ExchangePlan& out) {
  switch (format) {
    case PlanFormat::kGpx: return GpxFile::ReadPlan(bytes, fileName, out);
    case PlanFormat::kGarmin: return GarminFplFile::ReadPlan(bytes, fileName, out);
    case PlanFormat::kLittleNavmap: return LnmPlanFile::ReadPlan(bytes, fileName, out);
    case PlanFormat::kXPlane: return XPlaneFmsFile::ReadPlan(bytes, fileName, out);
    // Named instead of covered by a default, so a compiler can warn when a new enumerator is left
    // out of the switch.
    case PlanFormat::kKestra:
    case PlanFormat::kFliteStar: break;
  }
  return fileName + ": not a plan of another program";
}

std::string ReadExchangePlanFile(const std::string& path, PlanFormat format, ExchangePlan& out) {
  std::string bytes;
  // The limit, 8 << 20, is 8,388,608 bytes. A failure here names the full path, whereas the
  // readers below are given just the file name.
  if (std::error_code error; !ReadWholeFile(path, bytes, error, kMaxPlanFileBytes))
    return FileErrorText("read", path, error);
  return ReadExchangePlanText(bytes, FileNameOf(path), format, out);
}

// The GPX and X-Plane writers take no `notes`, so for those two formats the list stays as the
// caller passed it.
std::string ExchangePlanText(const ExchangePlan& plan, PlanFormat format, std::vector<std::string>& notes) {
  switch (format) {
    case PlanFormat::kGpx: return GpxFile::WritePlan(plan);
    case PlanFormat::kGarmin: return GarminFplFile::WritePlan(plan, notes);
    case PlanFormat::kLittleNavmap: return LnmPlanFile::WritePlan(plan, notes);
    case PlanFormat::kXPlane: return XPlaneFmsFile::WritePlan(plan, std::time(nullptr));
    case PlanFormat::kKestra:
    case PlanFormat::kFliteStar: break;
  }
  return {};
}

}  // namespace kestra
