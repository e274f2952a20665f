#pragma once
#include "navdb/NavRecord.h"

namespace kestra {

// A place with an elevation: the simple airport of the .NDB text files, and the base of every
// other airport.
class ElevatedSiteRecord : public NavRecord {
 public:
  std::unique_ptr<NavRecord> Clone() const override;
  int GetType() const override { return kTypeSite; }
  // The elevation as "%dmsl", empty when unknown.
  std::string GetFreqText() const override;
  void SetName(std::string_view text) override;
  const char* GetName() const override { return name_.c_str(); }

  // Degrees, west positive; kNoAngle when unknown.
  float magVar = static_cast<float>(kNoAngle);
  // Feet; kNoAltitude when unknown.
  int32_t elevation = kNoAltitude;
  // ICAO prefix letter of the binary database that supplied the record by identifier, else 0.
  uint8_t sourceLetter = 0;

 private:
  std::string name_;
};

}  // namespace kestra
