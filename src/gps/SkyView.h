#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "gps/Constellation.h"
#include "platform/Clock.h"

namespace kestra {

// One satellite as the receiver sees it.
struct Satellite {
  static constexpr int kNoElevation = 91;  // the receiver gave no place in the sky

  SatelliteId id;
  int elevationDeg = kNoElevation;  // 0 at the horizon, 90 at the zenith
  int azimuthDeg = 0;               // from true north, clockwise
  int snr = 0;                      // signal-to-noise ratio in dB-Hz; 0 while not tracked
  bool used = false;                // in the last fix

  bool HasPlace() const { return elevationDeg != kNoElevation; }
  bool operator==(const Satellite&) const = default;
};

// Every satellite in view, of every system, ordered by system and number.
using SkyView = std::vector<Satellite>;

// Builds the sky from GSV cycles and GSA lists of several systems. A receiver sends one GSV
// cycle (messages 1 to n) per talker, and with NMEA 4.10 one per signal of a talker (L1, L5,
// E5a ...), and one GSA per system. Each finished cycle replaces what its talker and signal
// said before; each GSA replaces the used satellites of the systems it names. What a talker
// has not repeated for kLifeMs (a system the receiver stopped reporting) is dropped. The
// same satellite heard on several signals counts once, with its strongest signal.
// Not synchronised; the fix state uses it on the main thread.
class SkyAssembler {
 public:
  static constexpr Tick kLifeMs = 10000;
  // Bounds against a hostile stream: talker and signal pairs kept, satellites per cycle.
  static constexpr size_t kMaxCycles = 32;
  static constexpr size_t kMaxPerCycle = 64;

  // One GSV message; `satellites` are its (up to four) satellites. True when it ended a cycle
  // (message == messages), so the sky has changed.
  bool AddGsv(std::string_view talker, int signalId, int messages, int message,
              std::span<const Satellite> satellites, Tick now);
  // One GSA: the satellites it lists as used. `named` is the system its talker or system ID
  // names (kOther for none): its list is replaced even when empty (GPS: with SBAS, which GPS
  // receivers list among their GPS satellites); so is the list of every system a listed
  // satellite belongs to.
  void AddUsed(Constellation named, std::span<const SatelliteId> used, Tick now);
  // The sky as the reports still alive at `now` give it.
  SkyView Sky(Tick now) const;
  // The satellites the systems' GSA lists name as used, while alive.
  int UsedCount(Tick now) const;
  // The systems with a used list alive at `now` that names any satellite.
  int UsedSystems(Tick now) const;
  void Clear();

 private:
  struct Cycle {
    char talker[2] = {};
    int signalId = 0;
    Tick finished = 0;
    bool done = false;
    std::vector<Satellite> satellites;  // of the last finished cycle
    std::vector<Satellite> pending;     // of the cycle being received
  };
  struct UsedList {
    bool present = false;
    Tick tick = 0;
    std::vector<int> numbers;
  };
  Cycle& CycleOf(std::string_view talker, int signalId, Tick now);
  bool Alive(Tick since, Tick now) const { return TicksSince(since, now) < kLifeMs; }
  bool IsUsed(const SatelliteId& id, Tick now) const;

  std::vector<Cycle> cycles_;
  std::array<UsedList, kConstellationCount> used_{};
};

}  // namespace kestra
