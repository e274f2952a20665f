#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "navdb/AreaCursor.h"
#include "navdb/FieldSet.h"
#include "navdb/FileHandle.h"
#include "navdb/PagedReader.h"
#include "navdb/RecordDecoder.h"
#include "navdb/TableLayout.h"
#include "platform/ReadOnlyFile.h"

namespace kestra {

class ProgressSink;

// One binary ".ng2" database file. Only the header and the directories are held in memory;
// rows are read on demand with positioned reads (through a small page cache), so any number
// of threads may search one open file at once. Every count, offset and length read from the
// file is checked against the file's size before use.
class BinaryDatabaseFile {
 public:
  BinaryDatabaseFile();
  ~BinaryDatabaseFile();
  BinaryDatabaseFile(const BinaryDatabaseFile&) = delete;
  BinaryDatabaseFile& operator=(const BinaryDatabaseFile&) = delete;

  // Opens and checks the file; the error text ("File Open Error", "Invalid Format",
  // "Incorrect Format", "Incorrect Format...Update!", "Corrupted file"), empty on success.
  // Progress goes to the sink in per cent (index of 100).
  std::string Open(const std::string& path, ProgressSink* sink = nullptr,
                   const std::string& progressText = {});

  const std::string& Path() const { return path_; }
  char Letter() const { return letter_; }
  uint32_t Date() const { return date_; }
  double DefaultLat() const { return defaultLat_; }
  double DefaultLon() const { return defaultLon_; }
  double Version() const { return version_; }
  uint32_t ExtraWord() const { return extraWord_; }
  // Currency status (0 = current), computed when the file was opened.
  uint8_t Status() const { return status_; }

  const std::vector<TableLayout>& Tables() const { return tables_; }
  const std::map<std::string, RowArea, std::less<>>& Areas() const { return areas_; }
  const TableLayout* FindTable(std::string_view name) const;
  // An area by its name; a bare table name finds nothing (a table has no rows of its own).
  const RowArea* FindArea(std::string_view name) const;
  const TableLayout* TableOf(const RowArea& area) const;
  // The record decoder of one of this file's tables.
  const RecordDecoder& DecoderOf(const TableLayout& table) const { return decoders_[table.number]; }

  // A cursor over the named area, or null when the area is unknown. `reader` null: the
  // file's shared reader.
  std::unique_ptr<AreaCursor> OpenArea(std::string_view name, uint32_t* rowSizeOut, int mode,
                                       std::string_view key,
                                       const PagedReader* reader = nullptr) const;
  // Reads one row of `table` at an absolute offset; false when it does not lie in the file.
  bool ReadRowAt(const TableLayout& table, uint64_t offset, std::vector<uint8_t>& buffer,
                 const PagedReader* reader = nullptr) const;
  // Decodes every field of a row (string fields resolved through the pool).
  void DecodeRow(const RowView& row, FieldSet& out, const PagedReader* reader = nullptr) const;
  // Decodes one named field; false when the table has none.
  bool GetField(const RowView& row, std::string_view name, FieldSet& out,
                const PagedReader* reader = nullptr) const;
  // The pool string at `offset` (0 = empty), at most 1024 bytes, bit 7 of each cleared.
  std::string ReadString(uint32_t offset, const PagedReader* reader = nullptr) const;
  void ReadStringInto(uint32_t offset, std::string& text,
                      const PagedReader* reader = nullptr) const;

  // Obstacle section: the first and last longitude bucket present, and the raw 12-byte
  // records of one bucket (empty outside the range or when unreadable).
  bool HasObstacles() const { return obstacleFirst_ <= obstacleLast_; }
  int ObstacleFirst() const { return obstacleFirst_; }
  int ObstacleLast() const { return obstacleLast_; }
  std::vector<uint8_t> ReadObstacleBucket(int bucket) const;

  const PagedReader& Reader() const { return *reader_; }

 private:
  std::string CheckIntegrity(const uint8_t* header, ProgressSink* sink,
                             const std::string& progressText);
  bool ReadTableDirectory(uint32_t offset);
  bool ReadAreaDirectory(uint32_t offset);
  bool ReadObstacleSection(uint32_t offset);

  std::string path_;
  ReadOnlyFile file_;
  std::unique_ptr<PagedReader> reader_;
  ReadOnlyFile obstacleFile_;
  std::unique_ptr<PagedReader> obstacleReader_;
  char letter_ = 0;
  uint32_t date_ = 0;
  double defaultLat_ = 0.0;
  double defaultLon_ = 0.0;
  double version_ = 0.0;
  uint32_t extraWord_ = 0;
  uint32_t poolOffset_ = 0;
  uint8_t status_ = 0;
  std::vector<TableLayout> tables_;
  std::vector<RecordDecoder> decoders_;
  std::map<std::string, uint32_t, std::less<>> tableNames_;
  std::map<std::string, RowArea, std::less<>> areas_;
  int obstacleFirst_ = 1;
  int obstacleLast_ = 0;
  std::vector<uint32_t> obstacleOffsets_;
};

}  // namespace kestra
