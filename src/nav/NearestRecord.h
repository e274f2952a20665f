#pragma once
#include <memory>

#include "core/Geodesy.h"
#include "navdb/NavRecord.h"

namespace kestra {

class NavDatabase;
class UserFixes;

// The document's nearest-record look-up: the airport closest to `position` within 3 nm, or in
// fix mode the fix (user fixes included) closest within 20 nm. A copy, or null for none.
std::unique_ptr<NavRecord> FindNearestRecord(NavDatabase& database, const GeoPoint& position, bool fixMode,
                                             const UserFixes* userFixes = nullptr);

}  // namespace kestra
