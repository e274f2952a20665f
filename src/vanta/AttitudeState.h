#pragma once
#include <string_view>

#include "AttitudeSentence.h"

namespace vanta {

// The library's memory: the latest attitude, the offsets the pilot's reset took, and how
// long the module has been quiet.
class AttitudeState {
 public:
  // A display tick counts as quiet when no sentence came since the previous one; this many
  // quiet ticks in a row (3 s) mark the attitude as stale.
  static constexpr int kStaleTicks = 6;

  // True when the sentence was a valid attitude report.
  bool Accept(std::string_view sentence);
  // One display tick; true while the attitude is fresh.
  bool Tick();
  // The attitude shown now becomes level: its roll and pitch become the offsets.
  void Reset();

  bool HasAttitude() const { return hasAttitude_; }
  bool Stale() const { return quietTicks_ >= kStaleTicks; }
  // The attitude to show: the latest report less the offsets.
  Attitude Shown() const;
  Attitude Raw() const { return raw_; }

 private:
  Attitude raw_;
  double rollOffset_ = 0;
  double pitchOffset_ = 0;
  bool hasAttitude_ = false;
  int quietTicks_ = 0;
};

}  // namespace vanta
