/*
 * Opens a binary database file, checks it, and then serves its rows, strings and obstacle records.
 * Open works in a fixed order, header, checksum, table directory, area directory, obstacles,
 * because later steps use what earlier ones stored: areas, for example, are checked against the
 * row sizes of their tables. Afterwards the const methods look up an area by name, hand out a
 * cursor over it and decode row bytes by the table's layout, fetching strings from the pool.
 * Obstacles go through a second file handle with its own page cache.
 */
#include "navdb/BinaryDatabaseFile.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "navdb/CheckTransform.h"
#include "navdb/CurrencyStatus.h"
#include "navdb/NavTexts.h"
#include "navdb/NgFormat.h"
#include "navdb/ProgressSink.h"
#include "platform/LocalTime.h"

namespace kestra {
namespace {

constexpr size_t kSharedPages = 2048;  // at most 4 MiB per file
constexpr uint32_t kMaxFieldsPerTable = 4096;
constexpr size_t kMaxTables = 65536;
constexpr size_t kMaxAreas = 8u << 20;
constexpr uint32_t kMaxRowSize = 65536;
constexpr uint64_t kMaxObstacleBucketBytes = 64u << 20;

// A name that fills its whole field has no terminating zero, so the length is bounded by the field
// width as well.
std::string NameOf(const uint8_t* bytes) {
  size_t n = 0;
  while (n < ng2::kNameSize && bytes[n] != 0) ++n;
  return std::string(reinterpret_cast<const char*>(bytes), n);
}

}  // namespace

BinaryDatabaseFile::BinaryDatabaseFile() = default;
BinaryDatabaseFile::~BinaryDatabaseFile() = default;

std::string BinaryDatabaseFile::Open(const std::string& path, ProgressSink* sink,
                                     const std::string& progressText) {
  path_ = path;
  if (!file_.Open(path)) return kErrFileOpen;
  // A failed Open closes both files and empties the directories, so that later lookups by name
  // find nothing.
  auto fail = [this](const char* error) {
    file_.Close();
    obstacleFile_.Close();
    tables_.clear();
    decoders_.clear();
    tableNames_.clear();
    areas_.clear();
    return std::string(error);
  };
  uint8_t header[ng2::kHeaderSize];
  if (file_.ReadAt(0, header, sizeof header) != static_cast<int64_t>(sizeof header)) {
    return fail(kErrInvalidFormat);
  }
  // The prefix is tested apart from the version text behind it, so a file of the right kind with
  // an unfit version gets the update error instead of the format error.
  if (std::memcmp(header, ng2::kMagicPrefix, 5) != 0) return fail(kErrIncorrectFormat);
  // One byte longer than the text copied into it and zeroed beforehand, so that sscanf finds an
  // end.
  char versionText[ng2::kMagicSize - 4] = {};
  std::memcpy(versionText, header + 5, ng2::kMagicSize - 5);
  double version = 0.0;
  // The file must not be older than the oldest version and must share the whole-number part of the
  // reader's version. If the reader were at 2.1, a file at 2.9 would pass this second test and one
  // at 3.0 would not. The negated comparison also refuses a NaN.
  if (std::sscanf(versionText, "%lf", &version) != 1 || !(version >= ng2::kOldestVersion) ||
      std::floor(version) != std::floor(ng2::kReaderVersion)) {
    return fail(kErrUpdate);
  }
  version_ = version;
  // Offsets in the file are 32-bit; a larger file cannot be one of ours.
  if (file_.Size() > 0xFFFFFFFFll) return fail(kErrInvalidFormat);
  // Created before the directories are read, since both directory readers go through it.
  reader_ = std::make_unique<PagedReader>(file_, kSharedPages);

  letter_ = static_cast<char>(header[ng2::kLetterOffset]);
  date_ = ng2::ReadU32(header + ng2::kDateOffset);
  defaultLat_ = ng2::ReadI32(header + ng2::kDefaultLatOffset) * ng2::kCoordinateScale;
  defaultLon_ = ng2::ReadI32(header + ng2::kDefaultLonOffset) * ng2::kCoordinateScale;
  extraWord_ = ng2::ReadU32(header + ng2::kExtraWordOffset);
  poolOffset_ = ng2::ReadU32(header + ng2::kPoolOffset);

  std::string integrity = CheckIntegrity(header, sink, progressText);
  if (!integrity.empty()) return fail(integrity.c_str());

  if (!ReadTableDirectory(ng2::ReadU32(header + ng2::kTableDirOffset))) {
    return fail(kErrInvalidFormat);
  }
  // Decoders are added in table order, because DecoderOf picks one by the table's number.
  for (const TableLayout& table : tables_) decoders_.emplace_back(table);
  if (sink) sink->Progress(progressText, 70, 100);
  if (!ReadAreaDirectory(ng2::ReadU32(header + ng2::kAreaDirOffset))) {
    return fail(kErrInvalidFormat);
  }
  if (sink) sink->Progress(progressText, 85, 100);
  uint32_t obstacles = ng2::ReadU32(header + ng2::kObstacleOffset);
  // The result is not used: a file whose obstacle section cannot be read still opens. The bucket
  // range then keeps its initial 1 to 0, which HasObstacles takes as no obstacles.
  if (obstacles != 0) ReadObstacleSection(obstacles);
  if (poolOffset_ > file_.Size()) return fail(kErrInvalidFormat);
  // Worked out once, so the status does not change while the file stays open, even if its period
  // ends meanwhile.
  status_ = DatabaseStatus(date_, LocalTimeNow());
  if (sink) sink->Progress(progressText, 100, 100);
  return {};
}

std::string BinaryDatabaseFile::CheckIntegrity(const uint8_t* header, ProgressSink* sink,
                                               const std::string& progressText) {
  uint32_t full = ng2::ReadU32(header + ng2::kFullChecksumOffset);
  uint64_t size = static_cast<uint64_t>(file_.Size());
  // Zero in the full checksum field means that the file carries only the quick one, which needs no
  // pass over the data.
  if (full == 0) {
    if (sink) sink->Progress(progressText, 50, 100);
    uint32_t quick = ng2::QuickChecksum(header + ng2::kChecksummedFrom, static_cast<uint32_t>(size));
    return quick == ng2::ReadU32(header + ng2::kQuickChecksumOffset) ? "" : kErrCorrupted;
  }
  // Read in large chunks (few system calls), checked in 512-byte blocks with a progress
  // report per chunk.
  ng2::CheckTransform check;
  std::vector<uint8_t> chunk(64 * 1024);
  uint64_t at = ng2::kChecksummedFrom;
  while (at < size) {
    int64_t got = file_.ReadAt(static_cast<int64_t>(at), chunk.data(), chunk.size());
    // A short read is fine, as the loop goes on from where it ended; no bytes at all before the
    // file's end counts as corruption.
    if (got <= 0) return kErrCorrupted;
    check.Feed(chunk.data(), static_cast<size_t>(got));
    at += static_cast<uint64_t>(got);
    if (sink) {
      // The checksum takes the first half of the progress range: halfway through a large file this
      // reports 25, and Open goes on with 70, 85 and 100.
      sink->Progress(progressText, static_cast<int>((10.0 + double(at)) / double(size) * 50.0), 100);
    }
  }
  // The full checksum stays in the file: cleared, it would leave only the quick check of the
  // header and size, which a changed record passes. The pilot's file is never written.
  return check.Sum() == full ? "" : kErrCorrupted;
}

// An entry is a 16-byte head (name, row size, field count), ten bytes per field, a key count and
// four bytes per key field. Entries follow each other without gaps, and a zero byte where the next
// name would start ends the list.
bool BinaryDatabaseFile::ReadTableDirectory(uint32_t offset) {
  uint64_t at = offset;
  if (at < ng2::kHeaderSize) return false;
  for (;;) {
    uint8_t first = 0;
    if (!reader_->Read(at, &first, 1)) return false;
    if (first == 0) return true;
    if (tables_.size() >= kMaxTables) return false;
    uint8_t head[16];
    if (!reader_->Read(at, head, sizeof head)) return false;
    at += sizeof head;
    TableLayout table;
    table.name = NameOf(head);
    table.number = static_cast<uint32_t>(tables_.size());
    table.rowSize = ng2::ReadU32(head + 8);
    uint32_t fieldCount = ng2::ReadU32(head + 12);
    // Tested before the buffer is sized, so a wild count cannot ask for more than 4096 * 10 =
    // 40960 bytes.
    if (fieldCount > kMaxFieldsPerTable) return false;
    std::vector<uint8_t> fields(size_t(fieldCount) * 10);
    if (!fields.empty() && !reader_->Read(at, fields.data(), fields.size())) return false;
    at += fields.size();
    uint8_t countBytes[4];
    if (!reader_->Read(at, countBytes, 4)) return false;
    at += 4;
    uint32_t keyCount = ng2::ReadU32(countBytes);
    if (keyCount > ng2::kMaxKeyFields) return false;
    for (uint32_t k = 0; k < keyCount; ++k) {
      uint8_t keyBytes[4];
      if (!reader_->Read(at, keyBytes, 4)) return false;
      at += 4;
      table.keyFields.push_back(ng2::ReadU32(keyBytes));
    }
    uint64_t rowOffset = 0;
    for (uint32_t f = 0; f < fieldCount; ++f) {
      const uint8_t* entry = fields.data() + size_t(f) * 10;
      FieldLayout field;
      field.name = NameOf(entry);
      field.type = entry[8];
      // Only a blob states its own width; the other types take four bytes, either a value or a
      // pool offset.
      field.size = field.type == ng2::kFieldBlob ? entry[9] : 4;
      // Field offsets are not stored in the file but summed up: widths 4, 8 and 4 give offsets 0,
      // 4 and 12, and need a row of at least 16 bytes.
      field.offset = static_cast<uint32_t>(rowOffset);
      rowOffset += field.size;
      table.fields.push_back(std::move(field));
    }
    // A row may be longer than its fields but not shorter, or decoding would read past the row
    // buffer. ReadAreaDirectory later divides by the row size, so zero is refused here.
    if (table.rowSize == 0 || table.rowSize > kMaxRowSize || rowOffset > table.rowSize) {
      return false;
    }
    // With a repeated name the first table keeps it; the later one can still be reached by number
    // from an area.
    tableNames_.emplace(table.name, table.number);
    tables_.push_back(std::move(table));
  }
}

bool BinaryDatabaseFile::ReadAreaDirectory(uint32_t offset) {
  uint64_t at = offset;
  if (at < ng2::kHeaderSize) return false;
  uint64_t size = static_cast<uint64_t>(file_.Size());
  size_t count = 0;
  for (;;) {
    uint8_t first = 0;
    if (!reader_->Read(at, &first, 1)) return false;
    if (first == 0) return true;
    if (++count > kMaxAreas) return false;
    uint8_t entry[20];
    if (!reader_->Read(at, entry, sizeof entry)) return false;
    at += sizeof entry;
    RowArea area;
    area.name = NameOf(entry);
    area.table = ng2::ReadU32(entry + 8);
    area.start = ng2::ReadU32(entry + 12);
    area.length = ng2::ReadU32(entry + 16);
    if (area.table >= tables_.size()) return false;
    // Added in 64 bits, since two large 32-bit values could wrap round to a small sum and pass.
    if (uint64_t(area.start) + area.length > size) return false;
    // An area holds whole rows only; one of length zero is accepted and has no rows.
    if (area.length % tables_[area.table].rowSize != 0) return false;
    // The key needs its own copy, because the area is moved into the map in the same call. For a
    // repeated name the first area stays.
    std::string name = area.name;
    areas_.emplace(std::move(name), std::move(area));
  }
}

bool BinaryDatabaseFile::ReadObstacleSection(uint32_t offset) {
  if (!obstacleFile_.Open(path_)) return false;
  obstacleReader_ = std::make_unique<PagedReader>(obstacleFile_, 8);
  uint8_t range[4];
  if (!obstacleReader_->Read(offset, range, 4)) return false;
  uint32_t packed = ng2::ReadU32(range);
  // The high half is the first bucket and the low half the last: 0x000A000C stands for buckets 10
  // to 12.
  int first = static_cast<int>(packed >> 16);
  int last = static_cast<int>(packed & 0xFFFF);
  if (first > last || last >= 360) return false;
  // There is one offset more than there are buckets, so that each bucket ends where the next
  // begins: buckets 10 to 12 need four offsets.
  size_t count = static_cast<size_t>(last - first + 2);
  std::vector<uint8_t> bytes(count * 4);
  if (!obstacleReader_->Read(uint64_t(offset) + 4, bytes.data(), bytes.size())) return false;
  obstacleOffsets_.resize(count);
  for (size_t i = 0; i < count; ++i) obstacleOffsets_[i] = ng2::ReadU32(bytes.data() + i * 4);
  // The range is set only after the offsets have been read, so a failure on the way leaves the
  // file without obstacles.
  obstacleFirst_ = first;
  obstacleLast_ = last;
  return true;
}

std::vector<uint8_t> BinaryDatabaseFile::ReadObstacleBucket(int bucket) const {
  std::vector<uint8_t> records;
  if (!HasObstacles() || bucket < obstacleFirst_ || bucket > obstacleLast_) return records;
  uint64_t from = obstacleOffsets_[size_t(bucket - obstacleFirst_)];
  uint64_t to = obstacleOffsets_[size_t(bucket - obstacleFirst_) + 1];
  // Two equal offsets mark an empty bucket; offsets that run backwards or past the file's end are
  // answered in the same way.
  if (to <= from || to > static_cast<uint64_t>(obstacleFile_.Size())) return records;
  // Cuts a trailing part record off: with 12-byte records, 30 bytes become 24.
  uint64_t length = (to - from) / ng2::kObstacleRecordSize * ng2::kObstacleRecordSize;
  if (length == 0 || length > kMaxObstacleBucketBytes) return records;
  records.resize(static_cast<size_t>(length));
  if (!obstacleReader_->Read(from, records.data(), records.size())) records.clear();
  return records;
}

const TableLayout* BinaryDatabaseFile::FindTable(std::string_view name) const {
  auto it = tableNames_.find(name);
  return it == tableNames_.end() ? nullptr : &tables_[it->second];
}

const RowArea* BinaryDatabaseFile::FindArea(std::string_view name) const {
  auto it = areas_.find(name);
  return it == areas_.end() ? nullptr : &it->second;
}

const TableLayout* BinaryDatabaseFile::TableOf(const RowArea& area) const {
  return area.table < tables_.size() ? &tables_[area.table] : nullptr;
}

// The cursor keeps references to this file, the reader and the table layout, so all three must
// outlive it. The key is copied and may be a temporary.
std::unique_ptr<AreaCursor> BinaryDatabaseFile::OpenArea(std::string_view name,
                                                         uint32_t* rowSizeOut, int mode,
                                                         std::string_view key,
                                                         const PagedReader* reader) const {
  const RowArea* area = FindArea(name);
  if (!area || !reader_) return nullptr;
  const TableLayout* table = TableOf(*area);
  if (!table) return nullptr;
  if (rowSizeOut) *rowSizeOut = table->rowSize;
  return std::make_unique<AreaCursor>(*this, reader ? *reader : *reader_, *area, *table, mode,
                                      key);
}

bool BinaryDatabaseFile::ReadRowAt(const TableLayout& table, uint64_t offset,
                                   std::vector<uint8_t>& buffer,
                                   const PagedReader* reader) const {
  if (!reader_) return false;
  buffer.resize(table.rowSize);
  return (reader ? *reader : *reader_).Read(offset, buffer.data(), buffer.size());
}

void BinaryDatabaseFile::DecodeRow(const RowView& row, FieldSet& out,
                                   const PagedReader* reader) const {
  if (!row.table || !row.bytes) return;
  for (const FieldLayout& field : row.table->fields) {
    FieldValue* value = out.Slot(field.name, field.type);
    if (!value) continue;
    const uint8_t* bytes = row.bytes + field.offset;
    // Only this type is resolved to text here. Other types, kFieldStringRef among them, keep their
    // raw bytes, so a caller wanting the text of a reference must call ReadString itself.
    if (field.type == ng2::kFieldString) {
      static_cast<StringValue*>(value)->text = ReadString(ng2::ReadU32(bytes), reader);
    } else {
      value->SetBytes(bytes, field.size);
    }
  }
}

bool BinaryDatabaseFile::GetField(const RowView& row, std::string_view name, FieldSet& out,
                                  const PagedReader* reader) const {
  if (!row.table || !row.bytes) return false;
  const FieldLayout* field = row.table->Find(name);
  if (!field) return false;
  FieldValue* value = out.Slot(field->name, field->type);
  if (!value) return false;
  const uint8_t* bytes = row.bytes + field->offset;
  if (field->type == ng2::kFieldString) {
    static_cast<StringValue*>(value)->text = ReadString(ng2::ReadU32(bytes), reader);
  } else {
    value->SetBytes(bytes, field->size);
  }
  return true;
}

std::string BinaryDatabaseFile::ReadString(uint32_t offset, const PagedReader* reader) const {
  std::string text;
  ReadStringInto(offset, text, reader);
  return text;
}

void BinaryDatabaseFile::ReadStringInto(uint32_t offset, std::string& text,
                                        const PagedReader* reader) const {
  text.clear();
  // Offset zero means no text and is not looked up, although it would address the first byte of
  // the pool.
  if (offset == 0 || !reader_) return;
  const PagedReader& source = reader ? *reader : *reader_;
  uint64_t at = uint64_t(poolOffset_) + offset;
  char chunk[48];
  while (text.size() < ng2::kMaxStringLength) {
    // Asks for no more than the limit leaves: after 21 full chunks, 1008 bytes, only 16 more are
    // wanted.
    size_t want = std::min(sizeof chunk, ng2::kMaxStringLength - text.size());
    size_t got = source.ReadSome(at, chunk, want);
    if (got == 0) break;
    // The zero is looked for before bit 7 is cleared, so a byte 0x80 does not end the string.
    const void* nul = std::memchr(chunk, 0, got);
    size_t take = nul ? static_cast<size_t>(static_cast<const char*>(nul) - chunk) : got;
    size_t from = text.size();
    text.append(chunk, take);
    for (size_t i = from; i < text.size(); ++i) text[i] = static_cast<char>(text[i] & 0x7F);
    if (nul) return;
    // Moves on by the bytes received, not those wanted, as a read may come back short.
    at += got;
  }
}

}  // namespace kestra
