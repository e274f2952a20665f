#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace kestra::ng2 {

// A field of a table to write; `size` counts only for blobs (type 2), other fields take 4.
struct FieldSpec {
  std::string name;
  uint8_t type = 1;
  uint8_t size = 4;
};

// The absolute file offset of a row of an area, or of an appended byte run, resolved when the
// file is laid out.
struct RowRef {
  size_t area = 0;
  size_t row = 0;
};
struct BlobRef {
  size_t blob = 0;
};

// What a cell holds: integers (types 1, 2), numbers in degrees or units (4, 5, 6, and 1 after
// rounding), texts (3, 7), raw bytes (2), or a reference to a row or a byte run (1).
using CellValue =
    std::variant<std::monostate, int64_t, double, std::string, std::vector<uint8_t>, RowRef, BlobRef>;
using Cells = std::map<std::string, CellValue>;

struct HeaderSpec {
  std::string version = "4.7";  // text after "NavDb", at most 5 characters
  char letter = 'K';
  uint32_t date = 0;            // YYYYMMDD
  double defaultLat = 0.0;      // degrees
  double defaultLon = 0.0;
  uint32_t extraWord = 0;
  bool fullChecksum = true;     // false: only the quick checksum
};

// The text a reader sees of a pool string: bit 7 cleared, at most 1024 bytes, up to a NUL.
// Sorted areas must be ordered by this text.
std::string PoolText(const std::string& text);

// Lays out a binary database file: header with both checksums, table and area directories,
// string pool, the areas' rows, byte runs and the obstacle section. Rows are written in the
// order they are added; callers sort them as the reader expects.
class NgFileBuilder {
 public:
  HeaderSpec header;

  size_t AddTable(const std::string& name, std::vector<FieldSpec> fields,
                  std::vector<uint32_t> keyFields = {});
  size_t AddArea(const std::string& name, size_t table);
  // Returns the row's index in its area.
  size_t AddRow(size_t area, Cells cells);
  size_t AddBlob(std::vector<uint8_t> bytes);
  // Latitude and longitude in radians; the packed word as in the obstacle section.
  void AddObstacle(float lat, float lon, uint32_t packed);
  size_t RowCount(size_t area) const { return areas_[area].rows.size(); }

  std::string Build() const;

 private:
  struct Table {
    std::string name;
    std::vector<FieldSpec> fields;
    std::vector<uint32_t> keys;
    uint32_t rowSize = 0;
  };
  struct Area {
    std::string name;
    size_t table = 0;
    std::vector<Cells> rows;
  };
  struct Obstacle {
    float lat, lon;
    uint32_t packed;
  };
  std::vector<Table> tables_;
  std::vector<Area> areas_;
  std::vector<std::vector<uint8_t>> blobs_;
  std::vector<Obstacle> obstacles_;
};

}  // namespace kestra::ng2
