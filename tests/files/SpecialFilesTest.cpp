// A FIFO (or another special file) put where Kestra expects a data file must be refused at
// once with the reader's own error: opening one for reading would otherwise wait forever for a
// writer. Every case here would hang without the regular-file check, so a regression shows as
// this suite's timeout.
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <functional>
#include <string>

#include "core/SettingsStore.h"
#include "display/common/SchemeFileReader.h"
#include "nav/FlightLog.h"
#include "nav/FlightRecorder.h"
#include "nav/PlanFile.h"
#include "navdb/BinaryDatabaseFile.h"
#include "navdb/NavDatabase.h"
#include "navdb/loading/DatabaseRecordTarget.h"
#include "navdb/loading/LoadReport.h"
#include "navdb/loading/UserFixList.h"
#include "navdb/obstacles/ObstacleTextReader.h"
#include "navdb/text/NdbTextReader.h"
#include "navdb/text/UdbTextReader.h"
#include "platform/AtomicFile.h"
#include "platform/ProfileStore.h"
#include "platform/ReadOnlyFile.h"
#include "platform/RegularFile.h"
#include "plugins/VantaModule.h"
#include "terrain/BaseMapFile.h"
#include "support/TempFolder.h"

namespace kestra {
namespace {

class StringReport : public ReportOutput {
 public:
  void Append(std::string_view text) override { text_.append(text); }
  std::string text_;
};

class MapReport : public LoadReportSink {
 public:
  void Append(const std::string& text) override { text_ += text; }
  std::string text_;
};

// What one reader made of the special file: its error text (or a word for a false result).
using Reader = std::function<std::string(const std::string& path)>;

struct ReaderCase {
  const char* fileName;
  Reader read;
  const char* expected;  // the reader's own error text, found in what it returned
};

std::string TextDatabase(const std::string& path, int kind) {
  NavDatabase database;
  StringReport report;
  DatabaseRecordTarget target(database, report);
  if (kind == 0) return UdbTextReader(target).LoadFile(path, report);
  if (kind == 1) return NdbTextReader(target).LoadFile(path, report);
  return ObstacleTextReader(target).LoadFile(path, report);
}

std::string NoPlanLoaded(const std::string&) { return "loaded"; }

const ReaderCase kReaders[] = {
    {"usa.ng2", [](const std::string& p) { return BinaryDatabaseFile().Open(p, nullptr, {}); }, "File Open Error"},
    {"region.map",
     [](const std::string& p) {
       MapReport report;
       std::string error;
       return BaseMapFile::Open(p, report, error) ? std::string("opened") : error;
     },
     "Open error"},
    {"region.hi.map",
     [](const std::string& p) {
       MapReport report;
       std::string error;
       return BaseMapFile::Open(p, report, error) ? std::string("opened") : error;
     },
     "Open error"},
    {"own.UDB.TXT", [](const std::string& p) { return TextDatabase(p, 0); }, "File open error."},
    {"own.NDB", [](const std::string& p) { return TextDatabase(p, 1); }, "File open error."},
    {"towers.OBS", [](const std::string& p) { return TextDatabase(p, 2); }, "File open error."},
    {"UserFix.NDB",
     [](const std::string& p) {
       StringReport report;
       return UserFixList().Load(p, report);
     },
     "File open error."},
    {"kestra.ini",
     [](const std::string& p) {
       SettingsStore store(std::make_unique<ProfileStore>(p + ".profile"));
       return store.Load(p) ? std::string("loaded") : std::string("refused");
     },
     "refused"},
    {"profile.ini",
     [](const std::string& p) {
       ProfileStore profile(p);
       return profile.GetString("Options", "Port", "default");
     },
     "default"},
    {"trip.fp", [](const std::string& p) { return PlanFile::Read(p, {}, NoPlanLoaded); }, "Invalid format!"},
    {"flitestar.txt", [](const std::string& p) { return PlanFile::Read(p, {}, NoPlanLoaded); },
     "Invalid format!"},
    {"flight.trk",
     [](const std::string& p) {
       FlightRecorder recorder(nullptr, [] { return FlightRecorder::FlightState{}; });
       return recorder.OpenTrackFile(p);
     },
     "Not a regular file"},
    {"Night.SCM",
     [](const std::string& p) {
       SchemeEntries entries;
       return SchemeFileReader::ReadFile(p, entries) ? std::string("read") : std::string("refused");
     },
     "refused"},
    {"libVanta_dll.so",
     [](const std::string& p) {
       const std::string folder = p.substr(0, p.rfind('/'));
       return VantaModule(folder).LoadError();
     },
     "Not a regular file"},
    {"anything",
     [](const std::string& p) {
       std::string bytes;
       std::error_code error;
       return ReadWholeFile(p, bytes, error) ? std::string("read") : error.message();
     },
     "Not a regular file"},
};

class SpecialFile : public ::testing::TestWithParam<ReaderCase> {};

TEST_P(SpecialFile, AFifoIsRefusedWithTheReadersError) {
  test::TempFolder dir;
  const std::string path = dir.File(GetParam().fileName);
  ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
  EXPECT_NE(GetParam().read(path).find(GetParam().expected), std::string::npos);
}

TEST_P(SpecialFile, ASocketIsRefusedWithTheReadersError) {
  test::TempFolder dir;
  const std::string path = dir.File(GetParam().fileName);
  int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(listener, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  ASSERT_LT(path.size(), sizeof address.sun_path);
  path.copy(address.sun_path, path.size());
  ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  EXPECT_NE(GetParam().read(path).find(GetParam().expected), std::string::npos);
  ::close(listener);
}

INSTANTIATE_TEST_SUITE_P(EveryReader, SpecialFile, ::testing::ValuesIn(kReaders),
                         [](const ::testing::TestParamInfo<ReaderCase>& info) {
                           std::string name;
                           for (const char* c = info.param.fileName; *c; ++c)
                             name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                           return name;
                         });

TEST(SpecialFile, ADeviceIsNeverOpenedAndAFolderSaysSo) {
  std::error_code error;
  // /dev/zero would read forever as a "file" of endless zeros.
  EXPECT_EQ(OpenRegularFileForReading("/dev/zero", error), -1);
  EXPECT_EQ(error, NotRegularFileError());
  EXPECT_EQ(error.message(), "Not a regular file");
  test::TempFolder dir;
  EXPECT_EQ(OpenRegularFileForReading(dir.Path(), error), -1);
  EXPECT_EQ(error, std::errc::is_a_directory);
  EXPECT_EQ(OpenRegularFileForReading(dir.File("missing"), error), -1);
  EXPECT_EQ(error, std::errc::no_such_file_or_directory);
}

TEST(SpecialFile, AFileReachedThroughASymbolicLinkStillReads) {
  test::TempFolder dir;
  const std::string target = dir.Write("real.ini", "Options:Autozoom=0\r\n");
  ASSERT_EQ(::symlink(target.c_str(), dir.File("kestra.ini").c_str()), 0);
  std::string bytes;
  EXPECT_TRUE(ReadWholeFile(dir.File("kestra.ini"), bytes));
  EXPECT_EQ(bytes, "Options:Autozoom=0\r\n");
}

// Writers that append: the load report and the flight-time log. A FIFO with no reader would
// block their open, one with a reader would swallow the text.
TEST(SpecialFile, TheAppendingWritersRefuseAFifo) {
  test::TempFolder dir;
  const std::string report = dir.File("kestra load status.txt");
  const std::string log = dir.File("kestra-log.txt");
  ASSERT_EQ(::mkfifo(report.c_str(), 0644), 0);
  ASSERT_EQ(::mkfifo(log.c_str(), 0644), 0);
  LoadReport loadReport(report);
  loadReport.Append("Current Kestra Load Status\r\n\r\n");
  EXPECT_FALSE(loadReport.Healthy());
  std::error_code error;
  EXPECT_EQ(OpenRegularFileForAppending(log, 0644, error), -1);
  EXPECT_EQ(error, NotRegularFileError());
  // With a reader on the other end the open succeeds, and the descriptor is still refused.
  int reader = ::open(log.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  EXPECT_EQ(OpenRegularFileForAppending(log, 0644, error), -1);
  EXPECT_EQ(error, NotRegularFileError());
  ::close(reader);
}

TEST(SpecialFile, AMissingAppendedFileIsCreated) {
  test::TempFolder dir;
  std::error_code error;
  int fd = OpenRegularFileForAppending(dir.File("kestra-log.txt"), 0644, error);
  ASSERT_GE(fd, 0) << error.message();
  ::close(fd);
  EXPECT_TRUE(std::filesystem::is_regular_file(dir.File("kestra-log.txt")));
}

}  // namespace
}  // namespace kestra
