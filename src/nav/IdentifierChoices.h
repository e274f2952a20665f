#pragma once
#include <cstddef>
#include <string_view>
#include <vector>

#include "core/Geodesy.h"
#include "core/Units.h"
#include "nav/RecordMatch.h"

namespace kestra {

class CKestraDoc;
class NavDatabase;
class UserFixes;

inline constexpr size_t kMaxIdentifierChoices = 8;

// What is offered while an identifier is typed: the records of the database and the pilot's
// own fixes whose identifier begins with the text (in any letter case; an own fix "U.HOME"
// also for "HO"), in identifier order, each with its kind and where it lies from `from`.
// Nothing for an empty text.
std::vector<NameMatch> IdentifierChoices(std::string_view typed, NavDatabase* database, const UserFixes* fixes,
                                         const GeoPoint& from, DistanceUnit unit,
                                         size_t maxCount = kMaxIdentifierChoices);
// The same from the document's data, from where the aircraft is, in its display unit.
std::vector<NameMatch> IdentifierChoices(std::string_view typed, CKestraDoc& doc,
                                         size_t maxCount = kMaxIdentifierChoices);

}  // namespace kestra
