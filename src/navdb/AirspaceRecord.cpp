/*
 * Turns a decoded airspace row into a record and writes that record's texts. FromRow resolves the
 * strings, splits the type byte and expands the agency codes once, so the text methods work on
 * finished fields and need no file. The information text and the map label both treat the surface
 * and unlimited values apart from feet, since these are markers near the ends of the integer
 * range.
 */
#include "navdb/AirspaceRecord.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <vector>

#include "navdb/BinaryDatabaseFile.h"
#include "navdb/FieldSet.h"
#include "navdb/NgFormat.h"

namespace kestra {
namespace {

constexpr const char* kSuaTypes[] = {"ALERT",      "DANGER",     "MOA",    "PROHIBITED",
                                     "RESTRICTED", "TEMP RSRVD AIRSPACE", "WARNING"};
// Index of "MOA" in kSuaTypes; the two must change together.
constexpr int kSuaMoa = 2;
constexpr const char* kSeparator = "\r\n\r\n";

std::string StringField(const FieldSet& fields, const char* name, const BinaryDatabaseFile& file,
                        const PagedReader* reader) {
  const FieldValue* value = fields.Get(name);
  if (!value) return {};
  // A reference holds an offset that the file resolves to a string; other values give their own
  // text.
  if (value->GetType() == ng2::kFieldStringRef) {
    return file.ReadString(static_cast<const StringRefValue*>(value)->offset, reader);
  }
  return value->Text();
}

// Frequencies: "%.3lf" without trailing zeros, one digit after the point kept.
std::string FrequencyText(double mhz) {
  char text[64];
  std::snprintf(text, sizeof text, "%.3lf", mhz);
  std::string out = text;
  size_t point = out.find('.');
  // 121.500 becomes "121.5" and 118.000 becomes "118.0"; without a point, as for infinity, the
  // text stays whole.
  if (point == std::string::npos) return out;
  while (out.size() > point + 2 && out.back() == '0') out.pop_back();
  return out;
}

}  // namespace

const char* AirspaceRecord::SuaTypeText(int type) {
  // FromRow takes the type from four bits, so 7 to 15 can occur and fall outside the table.
  if (type < 0 || type >= static_cast<int>(std::size(kSuaTypes))) return "UNKNOWN SUA";
  return kSuaTypes[type];
}

std::string AirspaceRecord::ExpandComm(const std::string& text) {
  std::string out;
  out.reserve(text.size() + 8);
  for (char c : text) {
    switch (c) {
      case '!': out += "APP"; break;
      case '@': out += "CNTR"; break;
      case '#': out += "CTRL"; break;
      case '$': out += "TWR"; break;
      // Characters that are no code pass unchanged: "X @" becomes "X CNTR".
      default: out += c;
    }
  }
  return out;
}

std::string AirspaceRecord::LimitText(int32_t limit) {
  if (limit == kSurface) return "SURFACE";
  if (limit == kUnlimited) return "UNLIMITED";
  return std::to_string(limit) + " MSL";
}

std::string AirspaceRecord::InfoText() const {
  std::string text;
  if (!comm.empty()) text += comm + kSeparator;
  if (kind != kKindSua) {
    if (!name.empty()) text += name + "\r\n";
    switch (kind) {
      case kKindControlArea: text += "CONTROL AREA"; break;
      case kKindControlZone: text += "CONTROL ZONE"; break;
      case kKindTerminalArea: text += "TERMINAL CTRL AREA"; break;
      default: text += "BDRY"; break;
    }
    // Class 3 prints as "CLASS-D"; values 7 to 15 get no class line.
    if (classOrType >= 0 && classOrType <= 6) {
      text += kSeparator;
      text += "CLASS-";
      text += static_cast<char>('A' + classOrType);
    }
  } else {
    // An MOA is known by its name; the type would only repeat it.
    if (!(classOrType == kSuaMoa && !name.empty())) text += SuaTypeText(classOrType);
    if (!name.empty()) text += "\r\n" + name;
  }
  text += kSeparator;
  if (freq != 0.0) text += FrequencyText(freq) + kSeparator;
  text += LimitText(upper) + kSeparator;
  text += LimitText(lower) + kSeparator;
  return text;
}

std::string AirspaceRecord::LabelText() const {
  std::string text;
  char part[32];
  // Integer division of the feet, as the label shows hundreds of feet.
  if (upper != kUnlimited) {
    // Upper 4500 and lower 1200 give "45" over "12"; an unlimited top leaves out this line and
    // gives "12+".
    std::snprintf(part, sizeof part, "%02d\n", upper / 100);
    text += part;
  }
  if (lower == kSurface) {
    text += "SFC";
  } else {
    std::snprintf(part, sizeof part, "%02d", lower / 100);
    text += part;
  }
  if (upper == kUnlimited) text += "+";
  return text;
}

AirspaceRecord AirspaceRecord::FromRow(const FieldSet& fields, const BinaryDatabaseFile& file,
                                       const PagedReader* reader, int32_t fileIndex) {
  AirspaceRecord r;
  r.name = StringField(fields, "SUA_ID", file, reader);
  r.id = fields.Int("ID");
  // Type 0xF2 splits into kind 15 (special use) and type 2, an MOA.
  int type = fields.Int("TYPE") & 0xFF;
  r.kind = type >> 4;
  r.classOrType = type & 0x0F;
  r.comm = ExpandComm(StringField(fields, "COMM", file, reader));
  r.freq = fields.Number("FREQ1");
  r.lower = fields.Int("LOWER");
  r.upper = fields.Int("UPPER");
  r.centre = GeoPoint(fields.Number("LAT") * kRadPerDeg, fields.Number("LON") * kRadPerDeg);
  r.radius = fields.Number("RADIUS");
  // "BOUNDS": four floats in degrees, south, north, west, east. Missing bytes read as 0.
  float box[4] = {0, 0, 0, 0};
  const FieldValue* bounds = fields.Get("BOUNDS");
  if (bounds && bounds->GetType() == ng2::kFieldBlob) {
    std::vector<uint8_t> bytes;
    bounds->GetBytes(bytes);
    if (!bytes.empty()) {
      // At most 16 bytes are copied, so a longer blob cannot overrun the array and a shorter one
      // leaves the remaining zeros.
      std::memcpy(box, bytes.data(), bytes.size() < sizeof box ? bytes.size() : sizeof box);
    }
  }
  // Corner 1 pairs north with west, entries 1 and 2; corner 2 pairs south with east, entries 0 and
  // 3.
  r.boxCorner1 = GeoPoint(box[1] * kRadPerDeg, box[2] * kRadPerDeg);
  r.boxCorner2 = GeoPoint(box[0] * kRadPerDeg, box[3] * kRadPerDeg);
  r.fileIndex = fileIndex;
  return r;
}

}  // namespace kestra
