#include "display/map/NavaidRules.h"

#include "navdb/NavRecord.h"

namespace kestra::navaidrules {

uint32_t FlagsWord(const DocumentOptions& o) {
  if (o.rotateNavaids) {
    uint32_t m = static_cast<uint32_t>(o.rotateMask);
    uint32_t vor = (m & 0xFF) % 5, ndb = ((m >> 8) & 0xFF) % 5, fix = ((m >> 16) & 0xFF) % 5;
    return kRotateBit | fix << 16 | ndb << 8 | vor;
  }
  return (o.highNavaids ? kHighBit : 0) | (o.vrpNavaids ? kVrpBit : 0);
}

bool PassesDeclutter(int type, uint8_t usage, int viewMask, uint32_t flags) {
  if (type & kTypeSite) return (viewMask & 8) != 0;
  int shift;
  if (type & kTypeVor) shift = 0;
  else if (type & kTypeNdb) shift = 8;
  else if (type & kTypeFix) shift = 16;
  else return false;
  if (flags & kRotateBit) {
    static constexpr uint8_t kClassUsage[5] = {kUsageLow, kUsageHigh, kUsageTerminal, kUsageVrp, 0};
    uint32_t cls = (flags >> shift) & 0xFF;
    return cls < 5 && (usage & kClassUsage[cls]) != 0;
  }
  bool highOnly = (usage & kUsageHigh) && !(usage & kUsageLow);
  if (highOnly && !(flags & kHighBit)) return false;
  if (usage >= kUsageVrp && !(flags & kVrpBit)) return false;
  return (viewMask & type & (kTypeVor | kTypeNdb | kTypeFix)) != 0;
}

bool ShouldCollect(const Candidate& c, int range) {
  // The currency of the data (the status byte) does not decide: an expired database is marked
  // on the page, and its map is decluttered like any other.
  if (range == 100 && (c.type & kTypeSite) && !c.inPlan) {
    // At 100 nm only towered (or unknown) airports stay.
    return (c.type & kTypeAirportBit) && !(c.airportFlags & 2);
  }
  if (c.inPlan || c.selected) return true;
  if (c.type & kTypeFix) return range <= 65 && !((c.usage & kUsageTerminal) && range > 25);
  if (c.type & kTypeSite) return range <= 100;
  if (c.type & kTypeNdb) return range <= 65;
  return true;
}

}  // namespace kestra::navaidrules
