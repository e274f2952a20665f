/*
 * Checks whole-file writes and reads on real files in a temporary folder. A write must either
 * replace the contents completely or fail and leave what was there, and in both cases no temporary
 * file may remain; several tests prove this by counting the folder's entries. Further tests cover
 * permissions, symbolic links, the removal of temporaries left by a killed writer, the size limit
 * on reads and the system error handed back to the caller.
 */
#include "platform/AtomicFile.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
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
  // The one entry is plan.fp itself; a temporary left behind would make it two.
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
  // Only the folder "taken" is left, so the failed write has removed its own temporary.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
}

TEST(AtomicFile, NewFileGetsTheUsualModeLessTheUmask) {
  // Track logs hold the aircraft's positions: a umask of 077 must keep them private.
  const struct {
    mode_t umask;
    // This is 0666 with the umask's bits taken out: 022 gives 0644, 077 gives 0600 and 002 gives
    // 0664.
    mode_t expected;
  } cases[] = {{022, 0644}, {077, 0600}, {002, 0664}};
  for (const auto& c : cases) {
    test::TempFolder dir;
    mode_t saved = ::umask(c.umask);
    // The umask belongs to the whole process, so the result is kept and the old mask restored
    // before an ASSERT can leave the test.
    bool written = WriteFileAtomically(dir.File("track.trk"), "data");
    ::umask(saved);
    ASSERT_TRUE(written);
    struct stat st {};
    ASSERT_EQ(::stat(dir.File("track.trk").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, c.expected) << "umask " << std::oct << c.umask;
  }
}

// The write is to settings.ini, yet it clears temporaries of other files in the same folder. One
// is removed only if its name has the right form, it is old enough and no writer holds its lock;
// each of the other three files fails just one of these conditions.
TEST(AtomicFile, NextWriteRemovesTemporariesLeftByAKilledWriter) {
  test::TempFolder dir;
  namespace fs = std::filesystem;
  const std::string stale = dir.Write("plan.fp.Ab3dE9.kestra-tmp", "half a plan");
  const std::string fresh = dir.Write("other.fp.Zz0000.kestra-tmp", "being written");
  const std::string locked = dir.Write("log.trk.Qq1111.kestra-tmp", "being written");
  const std::string data = dir.Write("plan.fp.backup", "the user's own file");
  const auto old = fs::file_time_type::clock::now() - std::chrono::minutes(5);
  // The fresh file is left out and keeps its current time.
  for (const std::string& path : {stale, locked, data}) fs::last_write_time(path, old);
  // A writer still at work holds its lock, however old the file looks.
  int lockedFd = ::open(locked.c_str(), O_RDONLY);
  ASSERT_GE(lockedFd, 0);
  // A flock lock belongs to the open file description, so it also counts against another open of
  // the file within this process. It must be held until the write below has returned.
  ASSERT_EQ(::flock(lockedFd, LOCK_EX), 0);

  ASSERT_TRUE(WriteFileAtomically(dir.File("settings.ini"), "x=1"));
  ::close(lockedFd);
  EXPECT_FALSE(fs::exists(stale));
  EXPECT_TRUE(fs::exists(fresh)) << "too young to be left over";
  EXPECT_TRUE(fs::exists(locked));
  EXPECT_TRUE(fs::exists(data)) << "not of our naming";
  EXPECT_EQ(dir.Read("settings.ini"), "x=1");
}

TEST(AtomicFile, ASymbolicLinkIsWrittenThroughToItsTarget) {
  test::TempFolder dir;
  namespace fs = std::filesystem;
  dir.MakeFolder("shared");
  const std::string target = dir.Write("shared/kestra.ini", "old");
  // An absolute link, and a relative one to that link (read from the link's own folder).
  fs::create_symlink(target, dir.File("kestra.ini"));
  dir.MakeFolder("elsewhere");
  // The path is read from "elsewhere", so it leads to the first link and from there to
  // shared/kestra.ini, two steps in all.
  fs::create_symlink("../kestra.ini", dir.File("elsewhere/chained.ini"));
  ASSERT_TRUE(WriteFileAtomically(dir.File("kestra.ini"), "first"));
  EXPECT_TRUE(fs::is_symlink(dir.File("kestra.ini"))) << "the link stays a link";
  EXPECT_EQ(dir.Read("shared/kestra.ini"), "first");
  ASSERT_TRUE(WriteFileAtomically(dir.File("elsewhere/chained.ini"), "second"));
  EXPECT_TRUE(fs::is_symlink(dir.File("elsewhere/chained.ini")));
  EXPECT_EQ(dir.Read("shared/kestra.ini"), "second");
  // Counted in the target's folder, not the link's.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.File("shared")), {}), 1) << "no temporary left";
  // A link to a file not yet there creates the target.
  fs::create_symlink("shared/new.fp", dir.File("new.fp"));
  ASSERT_TRUE(WriteFileAtomically(dir.File("new.fp"), "plan"));
  EXPECT_EQ(dir.Read("shared/new.fp"), "plan");
  // A loop of links fails with the system's reason and writes nothing.
  fs::create_symlink(dir.File("loop-b"), dir.File("loop-a"));
  fs::create_symlink(dir.File("loop-a"), dir.File("loop-b"));
  std::error_code error;
  // Each link points at the other, so there is no final target to write.
  EXPECT_FALSE(WriteFileAtomically(dir.File("loop-a"), "x", error));
  EXPECT_TRUE(error);
}

TEST(AtomicFile, StaleTemporariesAreRemovedWithoutAWrite) {
  test::TempFolder dir;
  namespace fs = std::filesystem;
  const std::string stale = dir.Write("kestra.ini.Ab3dE9.kestra-tmp", "half");
  fs::last_write_time(stale, fs::file_time_type::clock::now() - std::chrono::minutes(5));
  RemoveStaleTemporaries(dir.Path());
  EXPECT_FALSE(fs::exists(stale));
}

// The form is a name, a dot, six characters and ".kestra-tmp"; "Ab3dE" has only five and is
// refused.
TEST(AtomicFile, RecognisesOnlyItsOwnTemporaryNames) {
  EXPECT_TRUE(IsAtomicWriteTemporary("plan.fp.Ab3dE9.kestra-tmp"));
  EXPECT_FALSE(IsAtomicWriteTemporary("plan.fp"));
  EXPECT_FALSE(IsAtomicWriteTemporary(".Ab3dE9.kestra-tmp")) << "no name before the random part";
  EXPECT_FALSE(IsAtomicWriteTemporary("plan.fp.Ab3dE.kestra-tmp"));
  EXPECT_FALSE(IsAtomicWriteTemporary("plan.fp.kestra-tmp"));
}

// A failed write or read names the system's reason, as the messages show it.
TEST(AtomicFile, FailuresCarryTheSystemsReason) {
  test::TempFolder dir;
  dir.MakeFolder("taken");
  const std::string small = dir.Write("small.trk", "abc");
  std::error_code error;
  EXPECT_FALSE(WriteFileAtomically(dir.File("missing-folder/x.ini"), "data", error));
  EXPECT_EQ(error, std::errc::no_such_file_or_directory);
  EXPECT_EQ(FileErrorText("write", dir.File("missing-folder/x.ini"), error),
            "Cannot write " + dir.File("missing-folder/x.ini") + ": No such file or directory");
  EXPECT_FALSE(WriteFileAtomically(dir.File("taken"), "data", error));
  EXPECT_EQ(error, std::errc::is_a_directory);
  EXPECT_TRUE(WriteFileAtomically(dir.File("fine.ini"), "data", error));
  // The variable still held is_a_directory from the call before, so success must reset it.
  EXPECT_FALSE(error) << "cleared on success";

  std::string out;
  EXPECT_FALSE(ReadWholeFile(dir.File("none.fp"), out, error));
  EXPECT_EQ(error, std::errc::no_such_file_or_directory);
  EXPECT_FALSE(ReadWholeFile(dir.File("taken"), out, error));
  EXPECT_EQ(error, std::errc::is_a_directory);
  // The file has 3 bytes and the limit is 2.
  EXPECT_FALSE(ReadWholeFile(small, out, error, 2));
  EXPECT_EQ(FileErrorText("read", small, error), "Cannot read " + small + ": File too large");
  EXPECT_TRUE(ReadWholeFile(small, out, error));
  EXPECT_FALSE(error);
  EXPECT_EQ(FileErrorText("write", "x", std::error_code()), "Cannot write x") << "no reason known";
}

// The limit is inclusive: 3 bytes pass with a limit of 3 and fail with 2. Without a limit
// argument, kMaxWholeFileBytes applies, and one byte more is refused.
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
