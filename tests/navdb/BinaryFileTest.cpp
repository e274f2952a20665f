// Opening binary database files: header checks, checksums and hostile contents.
#include "navdb/BinaryDatabaseFile.h"

#include <gtest/gtest.h>

#include <cstring>

#include "navdb/CurrencyStatus.h"
#include "navdb/FieldSet.h"
#include "navdb/ProgressSink.h"
#include "navdb/BinaryDatabaseSet.h"
#include "support/TempFolder.h"
#include "Ng2Fixture.h"

namespace kestra {
namespace {

using test::Deg;

// Builds the image of a small valid file with one airport and one VOR. With fullChecksum false
// only the quick check guards the file, which lets a test damage records and still open it, or
// show what the quick check finds by itself.
std::string SmallFile(const std::string& version = "4.7", bool fullChecksum = true) {
  NavDbWriter w;
  w.header.version = version;
  w.header.date = 20261203;
  w.header.fullChecksum = fullChecksum;
  w.AddAirport(test::Airport("JFK", Deg(40.64, -73.78), "KENNEDY"));
  w.AddNavaid(test::Vor("CRI", Deg(40.61, -73.89), 112.3f));
  return w.Build();
}

// Records the percentages reported while a file is checked. The count must be 100 on each call, so
// the index can be read directly as a percentage.
class Percent : public ProgressSink {
 public:
  bool Progress(const std::string& text, int index, int count) override {
    EXPECT_EQ(count, 100);
    EXPECT_EQ(text, "Checking x");
    steps.push_back(index);
    return true;
  }
  std::vector<int> steps;
};

TEST(BinaryFileOpen, HeaderErrors) {
  test::TempFolder dir;
  std::string good = SmallFile();
  std::string badMagic = good;
  badMagic[0] = 'M';
  std::string flipped = good;
  // Flips a single bit near the end, which the full checksum must notice.
  flipped[flipped.size() - 3] ^= 0x10;
  std::string quickOnly = SmallFile("4.7", false);
  quickOnly[ng2::kDateOffset] ^= 1;  // covered by the quick checksum
  std::string grown = SmallFile("4.7", false) + "x";  // the file size is covered too
  // An empty error means that the file opens. Versions 4.3 and 4.9 are accepted while 4.2 and 5.0
  // are refused, and a version that is no number is refused with the same text. The quick and
  // grown images have no full checksum, so their errors can only come from the quick check.
  struct Case {
    const char* name;
    std::string bytes;
    const char* error;
  } cases[] = {
      {"short", good.substr(0, 63), "Invalid Format"},
      {"magic", badMagic, "Incorrect Format"},
      {"v50", SmallFile("5.0"), "Incorrect Format...Update!"},
      {"v42", SmallFile("4.2"), "Incorrect Format...Update!"},
      {"vtext", SmallFile("x.y"), "Incorrect Format...Update!"},
      {"flipped", flipped, "Corrupted file"},
      {"quick", quickOnly, "Corrupted file"},
      {"grown", grown, "Corrupted file"},
      {"v43", SmallFile("4.3"), ""},
      {"v49", SmallFile("4.9"), ""},
  };
  for (const Case& c : cases) {
    BinaryDatabaseFile file;
    EXPECT_EQ(file.Open(dir.Write(std::string(c.name) + ".ng2", c.bytes)), c.error) << c.name;
  }
  BinaryDatabaseFile missing;
  EXPECT_EQ(missing.Open(dir.File("none.ng2")), "File Open Error");
  // A folder with a database's name must fail like a missing file, not like a damaged one.
  BinaryDatabaseFile folder;
  EXPECT_EQ(folder.Open(dir.MakeFolder("sub.ng2")), "File Open Error");
}

// A verified file keeps its full checksum, so that a record changed after the first use (a
// bit flipped on the card) is still found at the next start.
TEST(BinaryFileOpen, AVerifiedFileKeepsItsFullCheckAndAChangedRecordIsFoundLater) {
  test::TempFolder dir;
  const std::string original = SmallFile("4.7");
  std::string path = dir.Write("a.ng2", original);
  Percent progress;
  BinaryDatabaseFile file;
  ASSERT_EQ(file.Open(path, &progress, "Checking x"), "");
  EXPECT_EQ(file.Version(), 4.7);
  EXPECT_EQ(file.Date(), 20261203u);
  EXPECT_EQ(dir.Read("a.ng2"), original) << "the file is not written";
  // Only bounds are checked for the full check: a first report of at most 50, at least three
  // reports and 100 at the end. The quick check further down has an exact list instead.
  ASSERT_GE(progress.steps.size(), 3u);
  EXPECT_EQ(progress.steps.back(), 100);
  EXPECT_LE(progress.steps.front(), 50);

  std::string flipped = original;
  flipped[flipped.size() - 20] ^= 0x04;  // inside the records, outside what the quick check covers
  dir.Write("a.ng2", flipped);
  // A new object has to verify the file from the start. Had the first opening switched the full
  // checksum off, only the quick check would run here, and it does not cover the flipped byte.
  BinaryDatabaseFile again;
  EXPECT_EQ(again.Open(path), "Corrupted file");

  // A file whose full checksum an earlier version cleared still gets the quick check, which
  // reports 50 at once.
  std::string cleared = SmallFile("4.7", false);
  Percent quick;
  BinaryDatabaseFile quickly;
  ASSERT_EQ(quickly.Open(dir.Write("cleared.ng2", cleared), &quick, "Checking x"), "");
  EXPECT_EQ(quick.steps, (std::vector<int>{50, 70, 85, 100}));
}

TEST(BinaryFileOpen, HeaderValuesAndDirectories) {
  NavDbWriter w;
  w.header.letter = 'E';
  w.header.date = 20260101;
  w.header.defaultLat = 51.5;
  w.header.defaultLon = -0.25;
  w.header.extraWord = 77;
  w.AddAirport(test::Airport("EGLL", Deg(51.47, -0.45), "HEATHROW"));
  test::TempFolder dir;
  BinaryDatabaseFile file;
  ASSERT_EQ(file.Open(dir.Write("e.ng2", w.Build())), "");
  EXPECT_EQ(file.Letter(), 'E');
  EXPECT_DOUBLE_EQ(file.DefaultLat(), 51.5);
  EXPECT_DOUBLE_EQ(file.DefaultLon(), -0.25);
  EXPECT_EQ(file.ExtraWord(), 77u);
  ASSERT_NE(file.FindTable("_APT"), nullptr);
  EXPECT_NE(file.FindArea("AptKey"), nullptr);
  // Tile names are built from whole degrees, rounded down and shifted to be positive: -0.45
  // becomes -1 and with 180 gives 179, while 51.47 becomes 51 and with 90 gives 141.
  EXPECT_NE(file.FindArea("A_179141"), nullptr);  // tile of 0.45 W, 51.47 N
  EXPECT_EQ(file.FindArea("Index"), nullptr);     // a table name alone has no rows
  // An unknown area gives a null cursor, and the row size may be passed as null by a caller who
  // does not need it.
  EXPECT_EQ(file.OpenArea("NoSuch", nullptr, AreaCursor::kExact, "X"), nullptr);
  uint32_t rowSize = 0;
  auto cursor = file.OpenArea("AptKey", &rowSize, AreaCursor::kExact, "EGLL");
  ASSERT_NE(cursor, nullptr);
  // Two fields of four bytes each, the identifier and the position of the main row.
  EXPECT_EQ(rowSize, 8u);
  const RowView* row = cursor->Next();
  ASSERT_NE(row, nullptr);
  FieldSet fields;
  file.DecodeRow(*row, fields);
  EXPECT_EQ(fields.Text("ID"), "EGLL");
  // An exact cursor ends after the rows equal to the key; there is one EGLL, so the second call
  // returns null.
  EXPECT_EQ(cursor->Next(), nullptr);
}

// Patches one u32 of a file image and makes its checksums valid again, as a hostile file
// that passes the integrity check would be.
std::string Patched(std::string bytes, size_t at, uint32_t value) {
  // Writes four bytes from at onwards without a check, so the caller must keep at + 4 within the
  // image.
  ng2::WriteU32(reinterpret_cast<uint8_t*>(&bytes[at]), value);
  // Has to follow the change: with the old checksums the file could be refused as corrupted before
  // the damaged value is even looked at, and the test would prove nothing about it.
  test::Rechecksum(bytes);
  return bytes;
}

TEST(BinaryFileOpen, DirectoriesPointingOutsideTheFileAreRefused) {
  std::string good = SmallFile();
  // The directory positions are read from the good image, because the later cases patch entries
  // inside the directories and not only the header.
  uint32_t areaDir = ng2::ReadU32(reinterpret_cast<const uint8_t*>(good.data()) + 22);
  uint32_t tableDir = ng2::ReadU32(reinterpret_cast<const uint8_t*>(good.data()) + 18);
  // Each case damages one value and must be refused at opening. A start of 0xFFFFFF00 is so high
  // that adding 256 wraps a 32-bit sum round to 0, so a range check that adds in 32 bits would let
  // it through. The pool case lies just one byte past the end of the file, and a row size of 0
  // would keep a walk over rows from advancing.
  struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"tabledir", Patched(good, 18, 0xFFFFFFF0u)},
      {"areadir", Patched(good, 22, uint32_t(good.size()))},
      {"pool", Patched(good, 26, uint32_t(good.size() + 1))},
      {"areastart", Patched(good, areaDir + 12, 0xFFFFFF00u)},
      {"arealength", Patched(good, areaDir + 16, 0x7FFFFFF0u)},
      {"areatable", Patched(good, areaDir + 8, 999)},
      {"rowsize", Patched(good, tableDir + 8, 0)},
      {"fieldcount", Patched(good, tableDir + 12, 0x10000000u)},
  };
  test::TempFolder dir;
  for (const Case& c : cases) {
    BinaryDatabaseFile file;
    EXPECT_EQ(file.Open(dir.Write(std::string(c.name) + ".ng2", c.bytes)), "Invalid Format")
        << c.name;
  }
}

TEST(BinaryFileOpen, RowOffsetsAndStringsOutsideTheFileFindNothing) {
  test::TempFolder dir;
  std::string good = SmallFile("4.7", false);
  // Opened only to learn where the two areas start. The patched copies keep the same layout, so
  // these positions hold for them too.
  BinaryDatabaseFile layout;
  ASSERT_EQ(layout.Open(dir.Write("layout.ng2", good)), "");
  uint32_t keyRow = layout.FindArea("AptKey")->start;  // "ID" then "FPOS"
  uint32_t navRow = layout.FindArea("_NAV")->start;    // "ID" first
  // Points the airport's key row at a main row that begins two bytes before the end of the file
  // and so cannot be read whole.
  std::string badFpos = Patched(good, keyRow + 4, uint32_t(good.size() - 2));
  std::string badName = Patched(good, navRow, 0x7FFFFFF0u);
  BinaryDatabaseSet set;
  // Opening succeeds, since row contents are not verified against the file size at this point. The
  // bad offset shows only in the look-up, which finds nothing for JFK while CRI in the same file
  // still works.
  ASSERT_EQ(set.AddFile(dir.Write("fpos.ng2", badFpos)), "");
  EXPECT_EQ(set.FindNav("a.JFK"), nullptr);
  EXPECT_NE(set.FindNav("v.CRI"), nullptr);
  BinaryDatabaseSet names;
  ASSERT_EQ(names.AddFile(dir.Write("name.ng2", badName)), "");
  const NavRecord* broken = names.FindNav("v.CRI");  // the main row's identifier reads as empty
  ASSERT_NE(broken, nullptr);
  EXPECT_STREQ(broken->GetKey(), "v.");
  EXPECT_NE(names.FindNav("a.JFK"), nullptr);
}

TEST(BinaryFileStrings, PoolOffsetsOutsideTheFileGiveEmptyTextAndBit7IsCleared) {
  NavDbWriter w;
  w.AddAirport(test::Airport("ABC", Deg(10, 10), "CAF\xC9"));
  test::TempFolder dir;
  BinaryDatabaseFile file;
  ASSERT_EQ(file.Open(dir.Write("s.ng2", w.Build())), "");
  // Byte 0 belongs to the file and starts its magic text, yet offset 0 must read as empty text and
  // not as that magic.
  EXPECT_EQ(file.ReadString(0), "");
  EXPECT_EQ(file.ReadString(0xFFFFFFF0u), "");
  BinaryDatabaseSet set;
  ASSERT_EQ(set.AddFile(dir.File("s.ng2")), "");
  const NavRecord* hit = set.FindNav("a.ABC");
  ASSERT_NE(hit, nullptr);
  EXPECT_STREQ(hit->GetName(), "CAFI");  // 0xC9 with bit 7 cleared is 'I'
}

TEST(BinaryFileAreas, AirspaceTilesAndOutlinesByNumber) {
  NavDbWriter w;
  AirspaceInput space;
  space.name = "NEW YORK CLASS B";
  space.id = 42;
  space.type = 0x11;
  // The top bit is set, so the value is negative as an int32_t. The check below converts it back
  // to unsigned to compare the bit pattern.
  space.lower = int32_t(0x80000001u);
  space.upper = 7000;
  space.south = 40.2f, space.north = 41.3f, space.west = -74.5f, space.east = -73.2f;
  // Two outlines of different length, four floats and two, so that their stored byte lengths of 16
  // and 8 differ and a mix-up would show.
  space.parts = {{0.70f, -1.29f, 0.71f, -1.28f}, {0.72f, -1.27f}};
  // A second airspace far away with its own number; neither the tiles nor the search for number 42
  // may return it.
  AirspaceInput other = space;
  other.id = 7;
  other.parts = {{0.1f, 0.2f}};
  other.south = 10.2f, other.north = 10.4f, other.west = 20.1f, other.east = 20.3f;
  w.AddAirspace(space);
  w.AddAirspace(other);
  test::TempFolder dir;
  BinaryDatabaseFile file;
  ASSERT_EQ(file.Open(dir.Write("b.ng2", w.Build())), "");
  // The box touches longitudes -75..-74 and latitudes 40..41: four tiles.
  for (const char* tile : {"B_105130", "B_106130", "B_105131", "B_106131"}) {
    auto cursor = file.OpenArea(tile, nullptr, AreaCursor::kWalk, {});
    ASSERT_NE(cursor, nullptr) << tile;
    FieldSet fields;
    const RowView* row = cursor->Next();
    ASSERT_NE(row, nullptr);
    file.DecodeRow(*row, fields);
    EXPECT_EQ(fields.Int("ID"), 42);
    EXPECT_EQ(fields.Int("UPPER"), 7000);
    EXPECT_EQ(uint32_t(fields.Int("LOWER")), 0x80000001u);
    EXPECT_EQ(fields.Int("TYPE"), 0x11);
    // The field holds only an offset into the strings, so the name takes a second step through
    // ReadString. The static_cast relies on SUA_ID being a string reference.
    auto* ref = static_cast<const StringRefValue*>(fields.Get("SUA_ID"));
    EXPECT_EQ(file.ReadString(ref->offset), "NEW YORK CLASS B");
  }
  // The number is passed as decimal text, and the cursor yields one row for each outline of that
  // airspace.
  auto parts = file.OpenArea("Bdry2", nullptr, AreaCursor::kNumber, "42");
  ASSERT_NE(parts, nullptr);
  std::vector<std::vector<float>> outlines;
  FieldSet fields;
  while (const RowView* row = parts->Next()) {
    file.DecodeRow(*row, fields);
    // BIN_LEN counts bytes, so it is divided by the four bytes of a float: 16 gives four values.
    // The row holds just length and offset, and the points themselves are read from the file.
    std::vector<float> points(size_t(fields.Int("BIN_LEN")) / 4);
    ASSERT_TRUE(file.Reader().Read(uint32_t(fields.Int("BIN_OFFS")), points.data(), points.size() * 4));
    outlines.push_back(points);
  }
  // Exact comparison is right here because the floats come back bit for bit. It also fixes the
  // order of the outlines.
  EXPECT_EQ(outlines, space.parts);
}

TEST(FieldValues, FormatsAndKinds) {
  uint8_t bytes[4];
  ng2::WriteU32(bytes, static_cast<uint32_t>(-40641234));
  // The same four bytes, -40641234 as an integer, shown by four kinds: type 1 as it is, type 4
  // divided by 1000000, type 5 by 10000 and type 6 by 65536, which gives -620.136.
  struct Case {
    int type;
    const char* text;
  } cases[] = {{1, "-40641234"}, {4, "-40.641234"}, {5, "-4064.123400"}, {6, "-620.136"}};
  for (const Case& c : cases) {
    auto value = FieldValue::Make(c.type);
    ASSERT_NE(value, nullptr);
    value->SetBytes(bytes, 4);
    EXPECT_EQ(value->Format(), c.text) << c.type;
    std::vector<uint8_t> back;
    // The bytes must come back unchanged whatever the kind, so formatting with fewer decimals
    // loses nothing in the stored value.
    EXPECT_EQ(value->GetBytes(back), 4u);
    EXPECT_EQ(std::memcmp(back.data(), bytes, 4), 0);
  }
  auto blob = FieldValue::Make(2);
  const uint8_t text[] = {'A', 0xC2, 0, 'Z'};
  blob->SetBytes(text, 4);
  EXPECT_EQ(blob->Format(), "41 c2 00 5a ");
  // The display form clears bit 7, turning 0xC2 into 0x42 or B, and ends at the zero byte, so Z is
  // not shown. The plain form above prints all four bytes in hex, each followed by a blank.
  EXPECT_EQ(blob->FormatDisplay(), "AB");
  auto empty = FieldValue::Make(2);  // a blob field declared with no bytes
  empty->SetBytes(nullptr, 0);
  EXPECT_EQ(empty->Number(), 0.0);
  EXPECT_EQ(empty->Format(), "");
  EXPECT_EQ(FieldValue::Make(0), nullptr);
  EXPECT_EQ(FieldValue::Make(8), nullptr);

  FieldSet set;
  set.Slot("X", 1)->SetBytes(bytes, 4);
  // Asking again with the same kind keeps the value, as the next check shows.
  FieldValue* same = set.Slot("X", 1);
  EXPECT_EQ(set.Int("X"), -40641234);
  FieldValue* other = set.Slot("X", 3);  // another kind replaces the value
  EXPECT_NE(other, same);
  EXPECT_EQ(set.TypeOf("X"), 3);
  EXPECT_EQ(set.Int("missing", 5), 5);
}

TEST(CurrencyStatusRule, TwentyEightDayCycleFromTheDataDate) {
  std::tm today{};
  // A std::tm counts years from 1900 and months from 0.
  today.tm_year = 2026 - 1900;
  today.tm_mon = 11;  // December
  today.tm_mday = 18;
  // With 18 December 2026 as today, 21 November is 27 days back and still current, while 20
  // November is 28 days back and expired. Tomorrow's date is not yet effective. Month 13 and 30
  // February must be caught as no date first: taken as a plain number, 20261332 would look like a
  // date still to come.
  struct Case {
    uint32_t date;
    uint8_t status;
  } cases[] = {
      {20261218, kStatusCurrent},       {20261121, kStatusCurrent},
      {20261120, kStatusExpired},       {20251218, kStatusExpired},
      {20261219, kStatusNotYetEffective}, {0, kStatusNoDate},
      {20261332, kStatusNoDate},        {20260230, kStatusNoDate},
  };
  for (const Case& c : cases) EXPECT_EQ(DatabaseStatus(c.date, today), c.status) << c.date;
}

}  // namespace
}  // namespace kestra
