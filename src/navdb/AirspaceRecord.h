#pragma once
#include <cstdint>
#include <string>

#include "core/Geodesy.h"

namespace kestra {

class BinaryDatabaseFile;
class FieldSet;
class PagedReader;

// One controlled or special-use airspace, from a row of the binary files' "B" tile areas.
// Its outline parts are read separately (BinaryDatabaseSet::LoadOutline).
class AirspaceRecord {
 public:
  // Limits are feet MSL, or one of these.
  static constexpr int32_t kSurface = static_cast<int32_t>(0x80000001u);
  static constexpr int32_t kUnlimited = 0x7FFFFFFF;
  // Kinds (high nibble of "TYPE"); any other value is a plain boundary.
  static constexpr int kKindSua = 15;
  static constexpr int kKindControlArea = 6;
  static constexpr int kKindControlZone = 7;
  static constexpr int kKindTerminalArea = 11;

  std::string name;        // "SUA_ID", empty when absent
  int32_t id = 0;          // number inside its file; keys the outline rows
  int kind = 0;
  int classOrType = 0;     // class 0 = A ... 6 = G, or the SUA type
  std::string comm;        // controlling agency, codes expanded
  double freq = 0.0;       // MHz, 0 = none
  int32_t lower = 0;
  int32_t upper = 0;
  GeoPoint centre;
  double radius = 0.0;     // as stored
  GeoPoint boxCorner1;     // north-west corner (radians)
  GeoPoint boxCorner2;     // south-east corner
  int32_t fileIndex = 0;   // the file of the set it came from

  bool IsSua() const { return kind == kKindSua; }
  // The bounding box in degrees, as stored (west may exceed east across 180 degrees).
  double WestDeg() const { return boxCorner1.lon * kDegPerRad; }
  double EastDeg() const { return boxCorner2.lon * kDegPerRad; }
  double SouthDeg() const { return boxCorner2.lat * kDegPerRad; }
  double NorthDeg() const { return boxCorner1.lat * kDegPerRad; }

  // The text of a tap on the airspace's label ("Bdry/SUA Info"); pieces separated by CR LF.
  std::string InfoText() const;
  // The map label: upper limit in hundreds of feet over the lower one ("SFC" for the
  // surface, "+" after an unlimited top), the lines separated by "\n".
  std::string LabelText() const;

  // "ALERT" ... "WARNING", "UNKNOWN SUA" for a type outside the table.
  static const char* SuaTypeText(int type);
  // Expands the agency codes: "!" APP, "@" CNTR, "#" CTRL, "$" TWR.
  static std::string ExpandComm(const std::string& text);
  // A limit as the information text shows it: "SURFACE", "UNLIMITED" or "%d MSL".
  static std::string LimitText(int32_t limit);

  // Fills the record from one decoded airspace row of `file` (string references resolved
  // through its pool).
  static AirspaceRecord FromRow(const FieldSet& fields, const BinaryDatabaseFile& file,
                                const PagedReader* reader, int32_t fileIndex);
};

}  // namespace kestra
