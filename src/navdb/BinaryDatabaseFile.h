#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "navdb/FieldSet.h"
#include "navdb/PagedReader.h"
#include "navdb/TableLayout.h"
#include "platform/ReadOnlyFile.h"

namespace kestra {

class ProgressSink;
class BinaryDatabaseFile;

// A read handle of its own on a database file, for a search on another thread.
class FileHandle {
 public:
  bool Open(const std::string& path);
  const PagedReader& Reader() const { return *reader_; }

 private:
  ReadOnlyFile file_;
  std::unique_ptr<PagedReader> reader_;
};

// A search in one row area: rows come in file order, starting at the first row that matches
// the key (a binary search) or, for a walk, at the first row of the area.
class AreaCursor {
 public:
  // Comparator modes: 0 walks every row; 1 "ID" equals the key; 2 and 4 "ID" in byte order;
  // 3 "ID" as a number; 5 "ID" begins with the key.
  enum Mode { kWalk = 0, kExact = 1, kOrdered = 2, kNumber = 3, kOrdered2 = 4, kPrefix = 5 };

  AreaCursor(const BinaryDatabaseFile& file, const PagedReader& reader, const RowArea& area,
             const TableLayout& table, int mode, std::string_view key);
  // The next matching row, or null at the end (the view stays valid until the next call).
  const RowView* Next();

 private:
  bool ReadRow(uint64_t index);
  // Sign of key - row; non-zero for a row that cannot be read.
  int Compare(uint64_t index);
  bool Seek();

  const BinaryDatabaseFile& file_;
  const PagedReader& reader_;
  const TableLayout& table_;
  const FieldLayout* id_;
  uint64_t start_;
  uint64_t count_;
  int mode_;
  std::string key_;
  long long keyNumber_ = 0;
  uint64_t next_ = 0;
  bool sought_ = false;
  bool done_ = false;
  std::vector<uint8_t> row_;
  RowView view_;
};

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
  void SetStatus(uint8_t status) { status_ = status; }

  const std::vector<TableLayout>& Tables() const { return tables_; }
  const std::map<std::string, RowArea, std::less<>>& Areas() const { return areas_; }
  const TableLayout* FindTable(std::string_view name) const;
  // An area by its name; a bare table name finds nothing (a table has no rows of its own).
  const RowArea* FindArea(std::string_view name) const;
  const TableLayout* TableOf(const RowArea& area) const;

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
  std::map<std::string, uint32_t, std::less<>> tableNames_;
  std::map<std::string, RowArea, std::less<>> areas_;
  int obstacleFirst_ = 1;
  int obstacleLast_ = 0;
  std::vector<uint32_t> obstacleOffsets_;
};

}  // namespace kestra
