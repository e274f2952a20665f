#pragma once
#include "navdb/NavRecord.h"

namespace kestra {

// An NDB; frequency in kHz.
class NdbRecord : public NavRecord {
 public:
  std::unique_ptr<NavRecord> Clone() const override;
  int GetType() const override { return kTypeNdb; }
  // "375" for 375.0000, "415.5" for 415.5000, empty when there is no frequency.
  std::string GetFreqText() const override;
  void SetName(std::string_view text) override;
  const char* GetName() const override { return name_.c_str(); }

  uint8_t usage = 0;
  float frequency = 0.0f;

 private:
  std::string name_;
};

}  // namespace kestra
