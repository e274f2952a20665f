#pragma once
#include <string_view>

#include "navdb/NavRecord.h"

namespace kestra {

// What the flight plan asks of the document: the record behind a key, and the one rule for
// turning true directions into magnetic ones and back (variation west positive).
class RecordService {
 public:
  virtual ~RecordService() = default;
  // The record of a key, or null. The result stays valid until the next call; keep a Clone().
  virtual const NavRecord* LookupRecord(std::string_view key) = 0;
  virtual double TrackMagnetic(double trueDeg) const = 0;
  virtual double TrueFromMagnetic(double magneticDeg) const = 0;
};

}  // namespace kestra
