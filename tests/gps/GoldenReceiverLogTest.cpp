#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "gps/KestraNmeaRun.h"
#include "gps/NmeaText.h"
#include "support/TempFolder.h"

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

// A GPS receiver's line as a multi-constellation receiver of NMEA 4.10 sends it: the GN
// talker, RMC with its mode and navigational status, GSA with its system ID (1, GPS), GSV with
// its signal ID (1, L1 C/A) but still the GP talker, as NMEA 4.10 has it. Other lines as they are.
std::string AsNmea410(const std::string& line) {
  if (line.size() < 7 || line.rfind("$GP", 0) != 0) return line;
  const size_t star = line.rfind('*');
  if (star == std::string::npos) return line;
  std::vector<std::string> fields;
  for (size_t at = 1;;) {
    size_t comma = line.find(',', at);
    if (comma == std::string::npos || comma > star) {
      fields.push_back(line.substr(at, star - at));
      break;
    }
    fields.push_back(line.substr(at, comma - at));
    at = comma + 1;
  }
  const std::string type = fields[0].substr(2);
  if (type != "GSV") fields[0] = "GN" + type;
  if (type == "RMC" && fields.size() == 12) fields.push_back(fields[2] == "A" ? "A" : "N");
  if (type == "RMC" && fields.size() == 13) fields.push_back("V");
  if (type == "GSA" && fields.size() == 18) fields.push_back("1");
  if (type == "GSV" && (fields.size() - 4) % 4 == 0) fields.push_back("1");
  std::string body = fields[0];
  for (size_t i = 1; i < fields.size(); ++i) body += "," + fields[i];
  return test::Nmea(body);
}

class TalkerRewriteTest : public ::testing::TestWithParam<std::string> {};

TEST_P(TalkerRewriteTest, GnTalkersWithNmea410FieldsGiveTheRowsOfTheGpOriginal) {
  const std::string name = GetParam();
  const std::string original = ReadText(kRecordings / (name + ".nmea"));
  std::string rewritten;
  size_t changed = 0;
  for (size_t at = 0; at < original.size();) {
    size_t end = original.find_first_of("\r\n", at);
    if (end == std::string::npos) end = original.size();
    const std::string line = original.substr(at, end - at);
    rewritten += AsNmea410(line);
    changed += AsNmea410(line) != line;
    size_t next = original.find_first_not_of("\r\n", end);
    rewritten += original.substr(end, (next == std::string::npos ? original.size() : next) - end);
    at = next == std::string::npos ? original.size() : next;
  }
  // Only a GPS receiver's recording: every sentence of the GP talker (or a maker's own).
  for (size_t at = original.find('$'); at != std::string::npos; at = original.find('$', at + 1))
    if (original.compare(at, 3, "$GP") != 0 && original.compare(at, 2, "$P") != 0)
      GTEST_SKIP() << "other talkers than GP";
  ASSERT_GT(changed, 0u);
  test::TempFolder folder;
  folder.Write("rewritten.nmea", rewritten);
  const std::string args = " --tick-every-line --csv";
  const test::ToolRun gp = test::RunKestraNmea("--replay '" + (kRecordings / (name + ".nmea")).string() + "'" + args);
  const test::ToolRun gn = test::RunKestraNmea("--replay '" + folder.File("rewritten.nmea") + "'" + args);
  ASSERT_EQ(gp.exitCode, 0);
  ASSERT_EQ(gn.exitCode, 0);
  const std::vector<std::string> expected = Lines(gp.out), actual = Lines(gn.out);
  ASSERT_EQ(actual.size(), expected.size()) << name;
  for (size_t i = 0; i < expected.size(); ++i) ASSERT_EQ(actual[i], expected[i]) << name << ": output line " << i + 1;
}

INSTANTIATE_TEST_SUITE_P(Recordings, TalkerRewriteTest, ::testing::ValuesIn(Names(kRecordings, ".nmea")), TestName);

TEST(GoldenReceiverLogs, NoneWithoutItsRecording) {
  const std::vector<std::string> recordings = Names(kRecordings, ".nmea");
  for (const std::string& golden : Names(kRecordings / "golden", ".csv"))
    EXPECT_TRUE(std::binary_search(recordings.begin(), recordings.end(), golden)) << golden << ".csv";
  EXPECT_GE(recordings.size(), 8u) << "the recordings are missing";
}

}  // namespace
}  // namespace kestra
