/*
 * Merges satellite reports into one sky. AddGsv collects messages in a Cycle for each talker and
 * signal and publishes them when the last message arrives, while AddUsed keeps a list of used
 * numbers for each constellation. Sky joins the two when asked. Age is judged at query time
 * against the caller's `now`, so expired reports may stay stored but are passed over.
 */
#include "gps/SkyView.h"

#include <algorithm>

namespace kestra {

// Missing talker characters become '\0', so a short talker still makes a valid key. The reference
// holds only until the next call, which may erase from or grow cycles_.
SkyAssembler::Cycle& SkyAssembler::CycleOf(std::string_view talker, int signalId, Tick now) {
  const char a = talker.size() > 0 ? talker[0] : '\0', b = talker.size() > 1 ? talker[1] : '\0';
  for (Cycle& c : cycles_)
    if (c.talker[0] == a && c.talker[1] == b && c.signalId == signalId) return c;
  if (cycles_.size() >= kMaxCycles) {
    // The one heard from longest ago makes room.
    auto oldest = std::max_element(cycles_.begin(), cycles_.end(), [now](const Cycle& x, const Cycle& y) {
      // Comparing ages makes max_element find the longest silence: of ages 200 and 9000 ms, the
      // 9000 ms cycle goes.
      return TicksSince(x.finished, now) < TicksSince(y.finished, now);
    });
    cycles_.erase(oldest);
  }
  Cycle& c = cycles_.emplace_back();
  c.talker[0] = a;
  c.talker[1] = b;
  c.signalId = signalId;
  // Nothing has finished yet, but without this stamp the age would count from 0 and the new cycle
  // could be the next one evicted. `done` stays false, which keeps it out of Sky.
  c.finished = now;
  return c;
}

bool SkyAssembler::AddGsv(std::string_view talker, int signalId, int messages, int message,
                          std::span<const Satellite> satellites, Tick now) {
  Cycle& c = CycleOf(talker, signalId, now);
  // Drops what is left of a cycle whose last message never came.
  if (message == 1) c.pending.clear();
  for (const Satellite& s : satellites)
    if (c.pending.size() < kMaxPerCycle) c.pending.push_back(s);
  if (message != messages) return false;
  // The previous satellites stay visible until this swap; afterwards `pending` holds them, hence
  // the clear.
  c.satellites.swap(c.pending);
  c.pending.clear();
  c.finished = now;
  c.done = true;
  return true;
}

void SkyAssembler::AddUsed(Constellation named, std::span<const SatelliteId> used, Tick now) {
  // Each list is emptied at most once per call. With GPS 5 and 12, the 5 clears the list and the
  // 12 finds it already replaced, leaving both.
  std::array<bool, kConstellationCount> replaced{};
  auto replace = [&](Constellation c) {
    auto i = static_cast<size_t>(c);
    if (replaced[i]) return;
    replaced[i] = true;
    used_[i].present = true;
    used_[i].tick = now;
    used_[i].numbers.clear();
  };
  if (named != Constellation::kOther) replace(named);
  // The augmentation satellites a GPS receiver uses are listed with its GPS satellites.
  if (named == Constellation::kGps) replace(Constellation::kSbas);
  for (const SatelliteId& id : used) {
    replace(id.constellation);
    std::vector<int>& numbers = used_[static_cast<size_t>(id.constellation)].numbers;
    // A repeated number is skipped, since UsedCount adds up the list sizes.
    if (numbers.size() < kMaxPerCycle && std::find(numbers.begin(), numbers.end(), id.number) == numbers.end())
      numbers.push_back(id.number);
  }
}

bool SkyAssembler::IsUsed(const SatelliteId& id, Tick now) const {
  const UsedList& list = used_[static_cast<size_t>(id.constellation)];
  return list.present && Alive(list.tick, now) &&
         std::find(list.numbers.begin(), list.numbers.end(), id.number) != list.numbers.end();
}

SkyView SkyAssembler::Sky(Tick now) const {
  SkyView sky;
  for (const Cycle& c : cycles_) {
    if (!c.done || !Alive(c.finished, now)) continue;
    for (const Satellite& s : c.satellites) {
      auto same = std::find_if(sky.begin(), sky.end(), [&s](const Satellite& t) { return t.id == s.id; });
      if (same == sky.end()) {
        sky.push_back(s);
        continue;
      }
      // Another signal of a satellite already listed: its strongest signal, and a place where
      // one of the signals gave it.
      same->snr = std::max(same->snr, s.snr);
      // Elevation and azimuth are taken together, so a place never mixes two reports.
      if (!same->HasPlace() && s.HasPlace()) {
        same->elevationDeg = s.elevationDeg;
        same->azimuthDeg = s.azimuthDeg;
      }
    }
  }
  // Set after merging, so it overrides whatever flag came in with the GSV satellites.
  for (Satellite& s : sky) s.used = IsUsed(s.id, now);
  std::sort(sky.begin(), sky.end(), [](const Satellite& a, const Satellite& b) {
    return a.id.constellation != b.id.constellation ? a.id.constellation < b.id.constellation
                                                    : a.id.number < b.id.number;
  });
  return sky;
}

int SkyAssembler::UsedCount(Tick now) const {
  int count = 0;
  for (const UsedList& list : used_)
    if (list.present && Alive(list.tick, now)) count += static_cast<int>(list.numbers.size());
  return count;
}

int SkyAssembler::UsedSystems(Tick now) const {
  int count = 0;
  for (const UsedList& list : used_) count += list.present && Alive(list.tick, now) && !list.numbers.empty();
  return count;
}

void SkyAssembler::Clear() {
  cycles_.clear();
  used_ = {};
}

}  // namespace kestra
