/*
 * Decodes raw table rows into airport, VOR, NDB and fix records. The constructor finds the field
 * places once; Fill then picks the record kind from the row, builds the key and writes the values
 * into the matching scratch record. The pointer it returns leads into the scratch, and a later
 * Fill of the same kind overwrites that record, so clone what must last. Null means that the kind
 * is not handled or the key was refused.
 */
#include "navdb/RecordDecoder.h"

#include <cmath>
#include <cstring>

#include "navdb/BinaryDatabaseFile.h"
#include "navdb/BinaryRecords.h"
#include "navdb/NgFormat.h"

namespace kestra {

// The pointers found here lead into table.fields, so the table must outlive the decoder with its
// fields unchanged; a missing field stays null.
RecordDecoder::RecordDecoder(const TableLayout& table)
    : id_(table.Find("ID")),
      lat_(table.Find("LAT")),
      lon_(table.Find("LON")),
      type_(table.Find("TYPE")),
      name_(table.Find("NAME")),
      freq_(table.Find("FREQ")),
      airportId_(table.Find("ARPT_ID")),
      magVar_(table.Find("MAG_VAR")),
      elev_(table.Find("ELEV")),
      info_(table.Find("INFO")),
      flags_(table.Find("FLAGS")) {}

double RecordDecoder::Number(const FieldLayout* field, const uint8_t* row, double fallback) {
  if (!field) return fallback;
  const uint8_t* p = row + field->offset;
  switch (field->type) {
    case ng2::kFieldInteger: return ng2::ReadI32(p);
    case ng2::kFieldBlob: {
      // A blob shorter than four bytes is filled up with zeros and read as little-endian: a single
      // byte 0x45 gives 69.
      uint8_t four[4] = {0, 0, 0, 0};
      std::memcpy(four, p, field->size < 4 ? field->size : 4);
      return ng2::ReadU32(four);
    }
    case ng2::kFieldString: return 0.0;
    case ng2::kFieldCoordinate: return ng2::ReadI32(p) * ng2::kCoordinateScale;
    case ng2::kFieldScaled: return ng2::ReadI32(p) * ng2::kScaledScale;
    case ng2::kFieldFixedPoint: return ng2::ReadI32(p) * ng2::kFixedPointScale;
    case ng2::kFieldStringRef: return ng2::ReadU32(p);
    default: return fallback;  // no value of an unknown type, as in a FieldSet
  }
}

int32_t RecordDecoder::Int(const FieldLayout* field, const uint8_t* row, int32_t fallback) {
  // Unknown types are caught here because Number, called below with 0.0, would turn them into 0
  // instead of the caller's fallback.
  if (!field || field->type < 1 || field->type > 7) return fallback;
  double n = Number(field, row, 0.0);
  if (!std::isfinite(n) || n > 4294967295.0 || n < -2147483648.0) return fallback;
  // Values above 2147483647 go through uint32_t to keep their bits, as a direct cast would be
  // undefined: 4294967295 becomes -1.
  return n > 2147483647.0 ? static_cast<int32_t>(static_cast<uint32_t>(n))
                          : static_cast<int32_t>(n);
}

std::string RecordDecoder::Text(const BinaryDatabaseFile& file, const FieldLayout* field,
                                const uint8_t* row, const PagedReader* reader) const {
  if (!field || field->type != ng2::kFieldString) return {};
  return file.ReadString(ng2::ReadU32(row + field->offset), reader);
}

GeoPoint RecordDecoder::Position(const uint8_t* row) const {
  return GeoPoint(Number(lat_, row, 0.0) * kRadPerDeg, Number(lon_, row, 0.0) * kRadPerDeg);
}

char RecordDecoder::KindLetter(const uint8_t* row) const {
  if (!type_ || type_->type < 1 || type_->type > 7) return 'a';
  // The low four bits are the kind, the next four the usage: 0x45 is kind 5, a fix, with usage
  // 0x40.
  int kind = Int(type_, row, 0) & 0x0F;
  if (kind <= 2) return 'v';
  if (kind <= 4) return 'n';
  if (kind == 5) return 'f';
  return 0;
}

template <typename Radio>
NavRecord* RecordDecoder::FillRadio(Radio& radio, std::string_view key, const BinaryDatabaseFile& file,
                                    const uint8_t* row, const PagedReader* reader) const {
  // The scratch record is reused from row to row, so it is reset first to drop the values of an
  // earlier one.
  radio = Radio();
  if (!radio.SetKey(key)) return nullptr;
  radio.usage = static_cast<uint8_t>(Int(type_, row, 0) & 0xF0);
  radio.SetName(Text(file, name_, row, reader));
  radio.frequency = static_cast<float>(Number(freq_, row, 0.0));
  radio.position = Position(row);
  return &radio;
}

NavRecord* RecordDecoder::Fill(const BinaryDatabaseFile& file, const uint8_t* row,
                               ScratchRecords& scratch, const PagedReader* reader) const {
  char letter = KindLetter(row);
  // The 'x' only fills the prefix of an unhandled kind; such a row ends in the default case and
  // gives null.
  std::string key = std::string(1, letter ? letter : 'x') + "." + Text(file, id_, row, reader);
  switch (letter) {
    case 'a': {
      AirportRecord& a = scratch.airport;
      a = AirportRecord();
      if (!a.SetKey(key)) return nullptr;
      a.airportId = Text(file, airportId_, row, reader);
      a.magVar = static_cast<float>(Number(magVar_, row, kNoAngle));
      a.elevation = Int(elev_, row, kNoAltitude);
      a.SetName(Text(file, name_, row, reader));
      a.info = Text(file, info_, row, reader);
      a.flags = static_cast<uint32_t>(Int(flags_, row, 0));
      a.position = Position(row);
      return &a;
    }
    case 'v': return FillRadio(scratch.vor, key, file, row, reader);
    case 'n': return FillRadio(scratch.ndb, key, file, row, reader);
    case 'f': {
      FixRecord& f = scratch.fix;
      f = FixRecord();
      if (!f.SetKey(key)) return nullptr;
      f.usage = static_cast<uint8_t>(Int(type_, row, 0) & 0xF0);
      std::string name = Text(file, name_, row, reader);
      if (!name.empty()) f.SetName(name);
      f.position = Position(row);
      return &f;
    }
    default: return nullptr;
  }
}

}  // namespace kestra
