#pragma once
#include <cstdint>
#include <string>

#include "core/Geodesy.h"
#include "navdb/TableLayout.h"

namespace kestra {

class BinaryDatabaseFile;
class NavRecord;
class PagedReader;
struct ScratchRecords;

// Turns main-table rows into navigation records straight from the row bytes, with the field
// places of one table looked up once. Gives the same records as FillNavRecord over a decoded
// FieldSet, without building one: tile walks and key searches decode thousands of rows.
class RecordDecoder {
 public:
  explicit RecordDecoder(const TableLayout& table);

  // "LAT"/"LON" in radians (0 for a missing field).
  GeoPoint Position(const uint8_t* row) const;
  // 'a' without "TYPE", else 'v', 'n', 'f' by kind, 0 for other kinds.
  char KindLetter(const uint8_t* row) const;
  NavRecord* Fill(const BinaryDatabaseFile& file, const uint8_t* row, ScratchRecords& scratch,
                  const PagedReader* reader) const;

 private:
  // The value of a field as FieldValue::Number gives it, or `fallback` without the field.
  static double Number(const FieldLayout* field, const uint8_t* row, double fallback);
  static int32_t Int(const FieldLayout* field, const uint8_t* row, int32_t fallback);
  std::string Text(const BinaryDatabaseFile& file, const FieldLayout* field, const uint8_t* row,
                   const PagedReader* reader) const;
  // A VOR or an NDB: the same fields, only the frequency unit differs.
  template <typename Radio>
  NavRecord* FillRadio(Radio& radio, std::string_view key, const BinaryDatabaseFile& file, const uint8_t* row,
                       const PagedReader* reader) const;

  const FieldLayout* id_;
  const FieldLayout* lat_;
  const FieldLayout* lon_;
  const FieldLayout* type_;
  const FieldLayout* name_;
  const FieldLayout* freq_;
  const FieldLayout* airportId_;
  const FieldLayout* magVar_;
  const FieldLayout* elev_;
  const FieldLayout* info_;
  const FieldLayout* flags_;
};

}  // namespace kestra
