/*
 * Turns decoded database rows into navigation records, converting coordinates from degrees to
 * radians. For main-table rows, the kind chosen from "TYPE" selects a scratch record, which is
 * reset to its defaults before filling so that nothing of the previous row survives. The pointer
 * handed back refers to that scratch record, so the next row of the same kind overwrites it.
 * Runways and frequencies are built separately and returned by value.
 */
#include "navdb/BinaryRecords.h"

#include <cstdio>

namespace kestra {
namespace {

// No real latitude or longitude reaches this value. It also serves as the default for a missing
// field, so a stored 190 and an absent one are treated alike.
constexpr double kAbsentCoordinate = 190.0;

bool SetKeyFrom(NavRecord& record, const char* prefix, const FieldSet& fields) {
  return record.SetKey(std::string(prefix) + fields.Text("ID"));
}

GeoPoint PositionOf(const FieldSet& fields) {
  return GeoPoint(fields.Number("LAT") * kRadPerDeg, fields.Number("LON") * kRadPerDeg);
}

// A runway end's threshold; unset when absent (190) or both coordinates are 0.
GeoPoint EndPosition(const FieldSet& fields, const char* lat, const char* lon, const char* lat2,
                     const char* lon2) {
  double la = fields.Number(lat, kAbsentCoordinate);
  double lo = fields.Number(lon, kAbsentCoordinate);
  if (la == kAbsentCoordinate || lo == kAbsentCoordinate || (la == 0.0 && lo == 0.0)) {
    return GeoPoint();
  }
  // The second field refines the first in steps of 1e-8 degree: 40.5 with 1234 gives 40.50001234.
  // It is added after the exact comparisons above, which a refined 190 would no longer match.
  if (fields.TypeOf(lat2) == 4) la += fields.Number(lat2) * 1e-8;
  if (fields.TypeOf(lon2) == 4) lo += fields.Number(lon2) * 1e-8;
  return GeoPoint(la * kRadPerDeg, lo * kRadPerDeg);
}

}  // namespace

char KindLetterOf(const FieldSet& fields) {
  if (!fields.Has("TYPE")) return 'a';
  // The low four bits hold the kind and the high four the usage: 0x13 is kind 3, an NDB, with
  // usage 0x10.
  int kind = fields.Int("TYPE") & 0x0F;
  if (kind <= 2) return 'v';
  if (kind <= 4) return 'n';
  if (kind == 5) return 'f';
  return 0;
}

NavRecord* FillNavRecord(const FieldSet& fields, ScratchRecords& scratch) {
  if (!fields.Has("TYPE")) {
    AirportRecord& a = scratch.airport;
    a = AirportRecord();
    if (!SetKeyFrom(a, "a.", fields)) return nullptr;
    a.airportId = fields.Text("ARPT_ID");
    a.magVar = static_cast<float>(fields.Number("MAG_VAR", kNoAngle));
    a.elevation = fields.Int("ELEV", kNoAltitude);
    a.SetName(fields.Text("NAME"));
    a.info = fields.Text("INFO");
    a.flags = static_cast<uint32_t>(fields.Int("FLAGS", 0));
    a.position = PositionOf(fields);
    return &a;
  }
  int type = fields.Int("TYPE");
  uint8_t usage = static_cast<uint8_t>(type & 0xF0);
  switch (KindLetterOf(fields)) {
    case 'v': {
      VorRecord& v = scratch.vor;
      v = VorRecord();
      if (!SetKeyFrom(v, "v.", fields)) return nullptr;
      v.usage = usage;
      v.SetName(fields.Text("NAME"));
      v.frequency = static_cast<float>(fields.Number("FREQ"));
      v.position = PositionOf(fields);
      return &v;
    }
    case 'n': {
      NdbRecord& n = scratch.ndb;
      n = NdbRecord();
      if (!SetKeyFrom(n, "n.", fields)) return nullptr;
      n.usage = usage;
      n.SetName(fields.Text("NAME"));
      n.frequency = static_cast<float>(fields.Number("FREQ"));
      n.position = PositionOf(fields);
      return &n;
    }
    case 'f': {
      FixRecord& f = scratch.fix;
      f = FixRecord();
      if (!SetKeyFrom(f, "f.", fields)) return nullptr;
      f.usage = usage;
      if (fields.Has("NAME")) {
        std::string name = fields.Text("NAME");
        // An empty name is not set, so the fix keeps the name state of a fresh record.
        if (!name.empty()) f.SetName(name);
      }
      f.position = PositionOf(fields);
      return &f;
    }
    default: return nullptr;
  }
}

RunwayRecord MakeRunway(const FieldSet& fields) {
  RunwayRecord r;
  r.highEndIdent = fields.Text("HE_IDENT");
  r.lowEndIdent = fields.Text("LE_IDENT");
  r.highEndPos = EndPosition(fields, "HE_LAT", "HE_LON", "HE_LAT2", "HE_LON2");
  r.lowEndPos = EndPosition(fields, "LE_LAT", "LE_LON", "LE_LAT2", "LE_LON2");
  // The width is split into a low and a high byte: 44 and 1 give 300. The masks keep a negative
  // field value from disturbing the sum.
  r.width = (fields.Int("WIDTH") & 0xFF) + 256 * (fields.Int("HWIDTH") & 0xFF);
  r.length = fields.Int("LENGTH");
  // Four bytes hold degrees and tenths for the high end, then for the low end. The high end is
  // stored as its reciprocal, so 0x2C052C05 gives 224.5 and 44.5. A missing field becomes -1,
  // whose 0xFF bytes mark both headings as unknown.
  uint32_t heading = static_cast<uint32_t>(fields.Int("HIGH_HDG", -1));
  uint32_t b3 = heading >> 24, b2 = (heading >> 16) & 0xFF, b1 = (heading >> 8) & 0xFF,
           b0 = heading & 0xFF;
  r.highEndHeading = (b3 == 0xFF || b2 == 0xFF) ? kNoAngle : ((b3 + 180) % 360) + b2 * 0.1;
  r.lowEndHeading = (b1 == 0xFF || b0 == 0xFF) ? kNoAngle : b1 + b0 * 0.1;
  r.surface = static_cast<uint8_t>(fields.Int("SURFACE"));
  char name[16];
  for (int i = 0; i < 4; ++i) {
    std::snprintf(name, sizeof name, "LE_LGT%d", i);
    r.lowEndLights[size_t(i)] = static_cast<uint8_t>(fields.Int(name));
    std::snprintf(name, sizeof name, "HE_LGT%d", i);
    r.highEndLights[size_t(i)] = static_cast<uint8_t>(fields.Int(name));
  }
  r.highEndElev = fields.Int("HE_ELEV", kNoAltitude);
  r.lowEndElev = fields.Int("LE_ELEV", kNoAltitude);
  r.info = fields.Text("INFO");
  r.flags = static_cast<uint32_t>(fields.Int("FLAGS", 0));
  return r;
}

FrequencyRecord MakeFrequency(const FieldSet& fields) {
  FrequencyRecord f;
  // The low six bits are the type and the top two the kHz flags: 0x85 is type 5 with the first
  // frequency in kHz.
  int t = fields.Int("TYPE");
  f.type = t & 63;
  f.freq1InKhz = (t & 0x80) != 0;
  f.freq2InKhz = (t & 0x40) != 0;
  f.name = fields.Text("NAME");
  f.freq1 = fields.Number("FREQ_1");
  f.freq2 = fields.Number("FREQ_2");
  return f;
}

}  // namespace kestra
