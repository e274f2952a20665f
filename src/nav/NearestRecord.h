#pragma once
#include <memory>

#include "core/Geodesy.h"
#include "navdb/AreaBox.h"
#include "navdb/NavRecord.h"

namespace kestra {

class NavDatabase;
class UserFixes;

// The area query's box around `centre`: its corners `radiusNm` away to the north-west and the
// south-east, in degrees, longitudes in -180..180.
AreaBox AreaBoxAround(const GeoPoint& centre, double radiusNm);

// The document's nearest-record look-up: the airport closest to `position` within 3 nm, or in
// fix mode the fix (user fixes included) closest within 20 nm. A copy, or null for none.
std::unique_ptr<NavRecord> FindNearestRecord(NavDatabase& database, const GeoPoint& position, bool fixMode,
                                             const UserFixes* userFixes = nullptr);

}  // namespace kestra
