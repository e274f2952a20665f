#include "platform/AtomicFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "support/TempFolder.h"

namespace kestra {
namespace {

TEST(AtomicFile, ReplacesContentsAndLeavesNoTemporaryFile) {
  test::TempFolder dir;
  std::string path = dir.Write("plan.fp", "old contents that are longer");
  ::chmod(path.c_str(), 0600);
  ASSERT_TRUE(WriteFileAtomically(path, "new"));
  EXPECT_EQ(dir.Read("plan.fp"), "new");
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u) << "the replaced file keeps its permissions";
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
}

TEST(AtomicFile, FailureLeavesOldFileUntouched) {
  test::TempFolder dir;
  EXPECT_FALSE(WriteFileAtomically(dir.File("missing-folder/x.ini"), "data"));
  std::string out;
  EXPECT_FALSE(ReadWholeFile(dir.File("missing-folder/x.ini"), out));
  // A folder in the way of the rename: the write fails and the folder stays.
  dir.MakeFolder("taken");
  EXPECT_FALSE(WriteFileAtomically(dir.File("taken"), "data"));
  EXPECT_TRUE(std::filesystem::is_directory(dir.File("taken")));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
}

TEST(ReadWholeFile, RefusesAFileLargerThanTheLimit) {
  test::TempFolder dir;
  std::string path = dir.Write("huge.trk", "");
  // A sparse file: large on paper, nothing written.
  std::filesystem::resize_file(path, kMaxWholeFileBytes + 1);
  std::string out = "kept";
  EXPECT_FALSE(ReadWholeFile(path, out));
  const std::string small = dir.Write("small.trk", "abc");
  EXPECT_TRUE(ReadWholeFile(small, out, 3));
  EXPECT_EQ(out, "abc");
  EXPECT_FALSE(ReadWholeFile(small, out, 2)) << "one byte over the limit";
}

}  // namespace
}  // namespace kestra
