#include <gtest/gtest.h>

#include "display/map/NavaidRules.h"
#include "navdb/NavRecord.h"

namespace kestra {
namespace {

using navaidrules::Candidate;

TEST(NavaidRules, FlagsWordFromTheOptions) {
  DocumentOptions o;  // RotateNavaids on, classes VOR 0, NDB 4, fix 4
  EXPECT_EQ(navaidrules::FlagsWord(o), 0x1040400u);
  o.rotateMask = 5 | 6 << 8 | 7 << 16;  // taken modulo 5
  EXPECT_EQ(navaidrules::FlagsWord(o), 0x1020100u);
  o.rotateNavaids = false;
  o.highNavaids = true;
  EXPECT_EQ(navaidrules::FlagsWord(o), 0x2000000u);
  o.vrpNavaids = true;
  EXPECT_EQ(navaidrules::FlagsWord(o), 0x6000000u);
}

TEST(NavaidRules, Declutter) {
  struct Case {
    int type;
    uint8_t usage;
    int viewMask;
    uint32_t flags;
    bool shown;
  };
  const uint32_t rotateVor0 = 0x1040400, rotateVor4 = 0x1040404, rotateVor1 = 0x1040401;
  const Case cases[] = {
      {kTypeAirport, 0, 11, 0, true},
      {kTypeAirport, 0, 3, 0, false},
      {kTypeVor, kUsageLow, 11, rotateVor0, true},
      {kTypeVor, kUsageHigh, 11, rotateVor0, false},  // class 0 shows only low VORs
      {kTypeVor, kUsageLow | kUsageHigh, 11, rotateVor4, false},  // class 4 hides all
      {kTypeVor, kUsageHigh, 11, rotateVor1, true},
      {kTypeNdb, kUsageLow, 11, rotateVor0, false},  // NDB class 4
      {kTypeVor, kUsageLow, 11, 0, true},
      {kTypeVor, kUsageHigh, 11, 0, false},          // high only, HighNavaids off
      {kTypeVor, kUsageHigh, 11, 0x2000000, true},
      {kTypeVor, kUsageHigh | kUsageLow, 11, 0, true},
      {kTypeFix, kUsageVrp, 15, 0, false},            // VRP, VRPNavaids off
      {kTypeFix, kUsageVrp, 15, 0x4000000, true},
      {kTypeFix, kUsageLow, 11, 0, false},            // fixes not in the view mask
      {kTypeNdb, kUsageLow, 2, 0, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(navaidrules::PassesDeclutter(c.type, c.usage, c.viewMask, c.flags), c.shown)
        << c.type << " usage " << int(c.usage) << " flags " << std::hex << c.flags;
  }
}

TEST(NavaidRules, CollectionByRange) {
  struct Case {
    Candidate c;
    int range;
    bool collected;
  };
  const Case cases[] = {
      {{kTypeFix, kUsageTerminal}, 40, false},
      {{kTypeFix, kUsageTerminal}, 25, true},
      {{kTypeFix, kUsageLow}, 40, true},
      {{kTypeFix, kUsageLow}, 100, false},
      {{kTypeFix, kUsageLow, 0, 0, true}, 100, true},  // in the plan
      {{kTypeFix, kUsageLow, 0, 0, false, true}, 250, true},  // the selected record
      {{kTypeNdb, kUsageLow}, 65, true},
      {{kTypeNdb, kUsageLow}, 100, false},
      {{kTypeVor, kUsageLow}, 1000, true},
      {{kTypeAirport, 0, 1}, 100, true},   // tower "YES"
      {{kTypeAirport, 0, 0}, 100, true},   // tower unset
      {{kTypeAirport, 0, 2}, 100, false},  // tower "NO"
      {{kTypeAirport, 0, 2, 0, true}, 100, true},
      {{kTypeAirport, 0, 2, 0, false, true}, 100, false},  // selection does not beat the 100 nm rule
      {{kTypeAirport, 0, 2}, 65, true},
      {{kTypeAirport, 0, 0}, 250, false},
      // A record of a database that is not current follows the same rules: the map's
      // declutter never depends on the data's currency (the page marks expired data).
      {{kTypeFix, kUsageLow, 0, 3}, 1000, false},
      {{kTypeFix, kUsageLow, 0, 3}, 40, true},
      {{kTypeAirport, 0, 2, 3}, 100, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(navaidrules::ShouldCollect(c.c, c.range), c.collected) << c.c.type << " at " << c.range;
  }
}

}  // namespace
}  // namespace kestra
