/*
 * Checks that letter case is folded for ASCII letters alone, in comparison, prefix and suffix
 * tests and conversion, and that a base name is cut at the last slash.
 */
#include "core/TextCase.h"

#include <gtest/gtest.h>

#include "core/PathName.h"

namespace kestra {
namespace {

TEST(TextCase, ComparesAsciiLettersOnly) {
  struct Case {
    const char* a;
    const char* b;
    bool equal;
  };
  // '[' and '{', '@' and '`', and 0xC9 and 0xE9 differ by 0x20, just as 'A' and 'a' do. Folding by
  // that bit without checking for a letter would make them equal.
  const Case cases[] = {
      {"$gprmc", "$GPRMC", true}, {"UserFix.NDB", "userfix.ndb", true}, {"", "", true},
      {"abc", "abcd", false},     {"[", "{", false},                      {"\xC9t\xE9", "\xE9T\xE9", false},
      {"I", "i", true},           {"@", "`", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EqualsIgnoringCase(c.a, c.b), c.equal) << c.a << " / " << c.b;
    // Swapped arguments must give the same answer.
    EXPECT_EQ(EqualsIgnoringCase(c.b, c.a), c.equal) << c.b << " / " << c.a;
  }
  EXPECT_TRUE(StartsWithIgnoringCase("<Night-Flight> scheme", "<night-flight>"));
  EXPECT_FALSE(StartsWithIgnoringCase("<Night>", "<Night-Flight>"));
  EXPECT_TRUE(EndsWithIgnoringCase("trip.FP", ".fp"));
  EXPECT_TRUE(EndsWithIgnoringCase("a.udb.TXT", ".UDB.TXT"));
  // The suffix is longer than the text.
  EXPECT_FALSE(EndsWithIgnoringCase("fp", ".fp"));
  EXPECT_EQ(AsciiUpper("n1 vor\xE9"), "N1 VOR\xE9");
  EXPECT_EQ(AsciiLower("KHPN.Ng2"), "khpn.ng2");
}

TEST(PathName, BaseNameIsTheTextAfterTheLastSlash) {
  EXPECT_EQ(BaseName("/data/maps/region.map"), "region.map");
  EXPECT_EQ(BaseName("region.map"), "region.map");
  EXPECT_EQ(BaseName("/data/maps/"), "");
  EXPECT_EQ(BaseName(""), "");
}

}  // namespace
}  // namespace kestra
