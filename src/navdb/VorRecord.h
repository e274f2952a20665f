#pragma once
#include "navdb/NavRecord.h"

namespace kestra {

// A VOR; frequency in MHz.
class VorRecord : public NavRecord {
 public:
  std::unique_ptr<NavRecord> Clone() const override;
  int GetType() const override { return kTypeVor; }
  // "113.9" for 113.9000, "113.0" for 113.0000, empty when there is no frequency.
  std::string GetFreqText() const override;
  void SetName(std::string_view text) override;
  const char* GetName() const override { return name_.c_str(); }

  uint8_t usage = 0;
  float frequency = 0.0f;

 private:
  std::string name_;
};

}  // namespace kestra
