#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "nav/ExchangePlan.h"

namespace kestra {

// The plan files Kestra opens and saves, told apart by their extension (any letter case).
enum class PlanFormat { kKestra, kFliteStar, kGpx, kGarmin, kLittleNavmap, kXPlane };

struct PlanFormatInfo {
  PlanFormat format;
  const char* extension;  // "gpx", without the dot
  const char* filter;     // the file dialogs' entry, "GPX Files (*.gpx)"
  bool readOnly;          // opened only (FliteStar text is converted, not written)
};

// Kestra's own format first, in the order the file dialogs offer them.
const std::vector<PlanFormatInfo>& PlanFormats();
std::optional<PlanFormat> PlanFormatOf(std::string_view path);
const PlanFormatInfo& InfoOf(PlanFormat format);
// GPX, Garmin, Little Navmap and X-Plane: the formats of other programs, read into an
// ExchangePlan.
bool IsExchangeFormat(PlanFormat format);

// No plan file of these formats comes near this size; a larger one is refused unread.
inline constexpr int64_t kMaxPlanFileBytes = int64_t{8} << 20;

// Reads another program's plan file; an error text ("trip.gpx:12: ...") or empty.
std::string ReadExchangePlanFile(const std::string& path, PlanFormat format, ExchangePlan& out);
// The same from the file's bytes (`fileName` names it in the errors).
std::string ReadExchangePlanText(std::string_view bytes, const std::string& fileName, PlanFormat format,
                                 ExchangePlan& out);
// The file's text of a plan whose waypoints all have a position (as the document's have);
// `notes` receives what the format could not carry.
std::string ExchangePlanText(const ExchangePlan& plan, PlanFormat format, std::vector<std::string>& notes);

// The last part of a path ("trip.gpx").
std::string FileNameOf(const std::string& path);

}  // namespace kestra
