/*
 * Supplies ready-made records for the writer and repairs the checksums of a file image that a test
 * has altered. The record builders take a bare identifier, add the prefix of its kind and return
 * by value, so a test can change further fields before adding the record. Rechecksum works on the
 * finished bytes and belongs after the last change to them.
 */
#pragma once
// Builders of small ".ng2" files for the tests, written with the project's own writer.
#include <ctime>
#include <memory>
#include <string>

#include "core/Geodesy.h"
#include "navdb/AirportRecord.h"
#include "navdb/CheckTransform.h"
#include "navdb/FixRecord.h"
#include "navdb/NdbRecord.h"
#include "navdb/NgFormat.h"
#include "navdb/VorRecord.h"
#include "navdb/writer/NavDbWriter.h"
#include "platform/LocalTime.h"

namespace kestra::test {

inline GeoPoint Deg(double lat, double lon) {
  return GeoPoint(lat * kRadPerDeg, lon * kRadPerDeg);
}

// Packs the local date as year, month, day in decimal digits. tm_year counts from 1900 and tm_mon
// from 0, so 5 March 2031 gives 2031 * 10000 + 3 * 100 + 5 = 20310305.
inline uint32_t Today() {
  std::tm t = LocalTimeNow();
  return uint32_t((t.tm_year + 1900) * 10000 + (t.tm_mon + 1) * 100 + t.tm_mday);
}

inline AirportRecord Airport(const std::string& ident, GeoPoint at, const std::string& name,
                             const std::string& airportId = {}) {
  AirportRecord a;
  a.SetKey("a." + ident);
  a.position = at;
  a.SetName(name);
  // Without an id of its own, "KJFK" gets "KJFK-ID".
  a.airportId = airportId.empty() ? ident + "-ID" : airportId;
  a.elevation = 100;
  return a;
}

inline VorRecord Vor(const std::string& ident, GeoPoint at, float mhz, const std::string& name = "VOR") {
  VorRecord v;
  v.SetKey("v." + ident);
  v.position = at;
  v.frequency = mhz;
  v.usage = kUsageHigh;
  v.SetName(name);
  return v;
}

inline NdbRecord Ndb(const std::string& ident, GeoPoint at, float khz, const std::string& name = "NDB") {
  NdbRecord n;
  n.SetKey("n." + ident);
  n.position = at;
  n.frequency = khz;
  n.SetName(name);
  return n;
}

inline FixRecord Fix(const std::string& ident, GeoPoint at) {
  FixRecord f;
  f.SetKey("f." + ident);
  f.position = at;
  f.usage = kUsageLow;
  return f;
}

// Recomputes both checksums of a file image after a test changed its bytes.
inline void Rechecksum(std::string& bytes, bool full = true) {
  auto* p = reinterpret_cast<uint8_t*>(bytes.data());
  // The image must reach beyond kChecksummedFrom. The quick checksum is given the size of the
  // whole file, not the length of the part after that offset.
  ng2::WriteU32(p + ng2::kQuickChecksumOffset,
                ng2::QuickChecksum(p + ng2::kChecksummedFrom, uint32_t(bytes.size())));
  // With full set to false the field is still written, as zero.
  uint32_t sum = 0;
  if (full) {
    ng2::CheckTransform check;
    check.Feed(p + ng2::kChecksummedFrom, bytes.size() - ng2::kChecksummedFrom);
    sum = check.Sum();
  }
  ng2::WriteU32(p + ng2::kFullChecksumOffset, sum);
}

}  // namespace kestra::test
