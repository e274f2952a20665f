/*
 * Feeds short literal texts to the CSV parser and the UTF-8 conversion and compares each result
 * exactly. The parser tests go through one Parse call, then read rows, column numbers and the list
 * of problems it filled. The conversion tests need no table and stand alone.
 */
#include "navdb/import/CsvTable.h"

#include <gtest/gtest.h>

#include "core/AnsiText.h"

namespace kestra {
namespace {

TEST(CsvTable, FieldsAsTheOpenDataSetsQuoteThem) {
  struct Case {
    const char* row;
    std::vector<std::string> fields;
  };
  const Case cases[] = {
      {"1,\"KHPN\",41.06", {"1", "KHPN", "41.06"}},
      {"\"a,b\",\"say \"\"hi\"\"\",", {"a,b", "say \"hi\"", ""}},
      {",,", {"", "", ""}},
      {"\"two\nlines\",x", {"two\nlines", "x"}},
      {"bare \"inner\" quote,y", {"bare \"inner\" quote", "y"}},
  };
  for (const Case& c : cases) {
    CsvTable table;
    std::vector<std::pair<size_t, std::string>> problems;
    ASSERT_TRUE(table.Parse(std::string("a,b,c\r\n") + c.row + "\r\n", problems)) << c.row;
    ASSERT_EQ(table.Rows().size(), 1u) << c.row;
    EXPECT_EQ(table.Rows()[0].fields, c.fields) << c.row;
    EXPECT_TRUE(problems.empty()) << c.row;
  }
}

TEST(CsvTable, LineNumbersCountLinesInsideQuotesAndAnOpenQuoteIsReported) {
  CsvTable table;
  std::vector<std::pair<size_t, std::string>> problems;
  ASSERT_TRUE(table.Parse("\xEF\xBB\xBFid,name\n1,\"x\ny\"\n\n2,z\n3,\"never closed\n", problems));
  EXPECT_EQ(table.Column("id"), 0);
  EXPECT_EQ(table.Column("name"), 1);
  EXPECT_EQ(table.Column("missing"), -1);
  ASSERT_EQ(table.Rows().size(), 2u);
  EXPECT_EQ(table.Rows()[0].line, 2u);
  EXPECT_EQ(table.Rows()[1].line, 5u);
  EXPECT_EQ(CsvTable::Field(table.Rows()[1], 7), "");  // short rows read as empty fields
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0].first, 6u);
  EXPECT_FALSE(table.Parse("", problems));
}

TEST(AnsiText, Utf8BecomesWindows1252) {
  // The literal is split because a hex escape would otherwise swallow the following "a" as another
  // digit.
  EXPECT_EQ(Utf8ToAnsi("Montr\xC3\xA9" "al"), "Montr\xE9" "al");
  EXPECT_EQ(Utf8ToAnsi("\xE2\x82\xAC 5"), "\x80 5");          // euro sign
  EXPECT_EQ(Utf8ToAnsi("\xE5\x8C\x97\xE4\xBA\xAC"), "??");    // no byte for these
  EXPECT_EQ(Utf8ToAnsi("caf\xE9"), "caf\xE9");                // already single-byte
  EXPECT_EQ(Utf8ToAnsi("cut \xC3"), "cut \xC3");              // truncated sequence kept as is
}

}  // namespace
}  // namespace kestra
