#pragma once
#include <optional>

#include "navdb/NavRecord.h"

namespace kestra {

// A fix: published fixes, the user's fixes ("f.U.name") and coordinate waypoints ("f.F-n").
class FixRecord : public NavRecord {
 public:
  std::unique_ptr<NavRecord> Clone() const override;
  int GetType() const override { return kTypeFix; }
  std::string GetFreqText() const override { return {}; }
  // Names of fixes may be of any length.
  void SetName(std::string_view text) override { name_.emplace(text); }
  // The name, or the identifier while no name was set.
  const char* GetName() const override;
  bool HasName() const { return name_.has_value(); }

  uint8_t usage = 0;

 private:
  std::optional<std::string> name_;
};

}  // namespace kestra
