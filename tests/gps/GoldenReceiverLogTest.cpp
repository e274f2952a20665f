#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "gps/KestraNmeaRun.h"

namespace kestra {
namespace {

namespace fs = std::filesystem;

// Every receiver recording of tests/data/nmea has its expected per-tick output beside it in
// golden/NAME.csv: the fix after each line, as kestra-nmea prints it. A change in how any
// sentence is read shows up here as a changed line. After a deliberate change, regenerate with
//   build/bin/kestra-nmea --replay tests/data/nmea/NAME.nmea --tick-every-line --csv \
//     > tests/data/nmea/golden/NAME.csv
// and review the difference.
const fs::path kRecordings = fs::path(KESTRA_TEST_DATA) / "nmea";

std::vector<std::string> Names(const fs::path& folder, const std::string& extension) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path().extension() == extension) names.push_back(entry.path().stem().string());
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class GoldenReceiverLogTest : public ::testing::TestWithParam<std::string> {};

TEST_P(GoldenReceiverLogTest, EveryTickAsRecorded) {
  const std::string name = GetParam();
  const fs::path golden = kRecordings / "golden" / (name + ".csv");
  ASSERT_TRUE(fs::exists(golden)) << "no expected output " << golden;
  const test::ToolRun run =
      test::RunKestraNmea("--replay '" + (kRecordings / (name + ".nmea")).string() + "' --tick-every-line --csv");
  ASSERT_EQ(run.exitCode, 0);
  const std::vector<std::string> expected = Lines(ReadText(golden)), actual = Lines(run.out);
  const size_t common = std::min(expected.size(), actual.size());
  for (size_t i = 0; i < common; ++i)
    ASSERT_EQ(actual[i], expected[i]) << name << ": first difference at output line " << i + 1;
  EXPECT_EQ(actual.size(), expected.size()) << name;
}

// The test names only letters and digits: "gp-320fw-2019-04-06-overflow" -> "gp320fw20190406overflow".
std::string TestName(const ::testing::TestParamInfo<std::string>& info) {
  std::string out;
  for (char c : info.param)
    if (std::isalnum(static_cast<unsigned char>(c))) out += c;
  return out;
}

INSTANTIATE_TEST_SUITE_P(Recordings, GoldenReceiverLogTest, ::testing::ValuesIn(Names(kRecordings, ".nmea")), TestName);

TEST(GoldenReceiverLogs, NoneWithoutItsRecording) {
  const std::vector<std::string> recordings = Names(kRecordings, ".nmea");
  for (const std::string& golden : Names(kRecordings / "golden", ".csv"))
    EXPECT_TRUE(std::binary_search(recordings.begin(), recordings.end(), golden)) << golden << ".csv";
  EXPECT_GE(recordings.size(), 8u) << "the recordings are missing";
}

}  // namespace
}  // namespace kestra
