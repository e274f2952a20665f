/*
 * Tries name matching on its own, then a folder listing filtered by the same kind of pattern, over
 * real files in a temporary folder.
 */
#include "platform/DirectoryListing.h"

#include <gtest/gtest.h>

#include "support/TempFolder.h"

namespace kestra {
namespace {

TEST(WildcardMatch, IgnoresCaseAndTreatsStarDotStarAsEverything) {
  struct Case {
    const char* pattern;
    const char* name;
    bool match;
  } cases[] = {
      {"*.ng2", "A.NG2", true},     {"*.ng2", "a.ng2", true},       {"*.ng2", "a.ng", false},
      {"*.*", "README", true},      {"*.udb.txt", "X.UDB.TXT", true}, {"*.map", "a.hi.map", true},
      {"*.hi.map", "a.map", false}, {"kestra?.txt", "kestra1.txt", true}, {"*.ng2", ".ng2", true},
  };
  for (const Case& c : cases) EXPECT_EQ(WildcardMatch(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
}

TEST(ListDirectory, SortsIgnoringCaseAndMarksFolders) {
  test::TempFolder dir;
  dir.Write("b.ng2", "");
  dir.Write("A.NG2", "");
  dir.Write("c.txt", "");
  dir.MakeFolder("d.ng2");
  auto entries = ListDirectory(dir.Path(), "*.ng2");
  // c.txt is filtered out, while the folder d.ng2 counts because its name fits the pattern.
  ASSERT_EQ(entries.size(), 3u);
  // b.ng2 was written first, so the order does not follow creation.
  EXPECT_EQ(entries[0].name, "A.NG2");
  EXPECT_EQ(entries[1].name, "b.ng2");
  EXPECT_EQ(entries[2].name, "d.ng2");
  EXPECT_FALSE(entries[0].isFolder);
  EXPECT_TRUE(entries[2].isFolder);
  // A missing folder gives an empty list, not an error.
  EXPECT_TRUE(ListDirectory(dir.File("absent"), "*.*").empty());
}

}  // namespace
}  // namespace kestra
