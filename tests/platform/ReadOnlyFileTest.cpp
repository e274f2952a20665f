/*
 * Reads a ten-byte file at chosen offsets, then tries paths that cannot be opened. ReadExact is
 * all or nothing, while ReadAt returns how many bytes it got.
 */
#include "platform/ReadOnlyFile.h"

#include <gtest/gtest.h>

#include "support/TempFolder.h"

namespace kestra {
namespace {

TEST(ReadOnlyFile, ReadsAtOffsetsAndRefusesRangesPastTheEnd) {
  test::TempFolder dir;
  ReadOnlyFile file;
  ASSERT_TRUE(file.Open(dir.Write("a.bin", "0123456789")));
  EXPECT_EQ(file.Size(), 10);
  char buf[8] = {};
  EXPECT_TRUE(file.ReadExact(6, buf, 4));
  EXPECT_EQ(std::string(buf, 4), "6789");
  // 7 + 4 = 11 passes the size of 10.
  EXPECT_FALSE(file.ReadExact(7, buf, 4));
  EXPECT_FALSE(file.ReadExact(-1, buf, 1));
  EXPECT_FALSE(file.ReadExact(11, buf, 0));
  // An empty range may start exactly at the end, but not beyond it.
  EXPECT_TRUE(file.ReadExact(10, buf, 0));
  EXPECT_EQ(file.ReadAt(8, buf, 8), 2) << "short read at the end";
  EXPECT_EQ(file.ReadAt(20, buf, 8), 0);
}

TEST(ReadOnlyFile, RefusesMissingFilesAndFolders) {
  test::TempFolder dir;
  ReadOnlyFile file;
  EXPECT_FALSE(file.Open(dir.File("none")));
  EXPECT_FALSE(file.Open(dir.Path()));
  EXPECT_FALSE(file.IsOpen());
  char c;
  // -1 means no open file, unlike the 0 for reading past the end.
  EXPECT_EQ(file.ReadAt(0, &c, 1), -1);
}

}  // namespace
}  // namespace kestra
