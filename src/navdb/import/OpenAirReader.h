#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "navdb/import/ImportReport.h"
#include "navdb/writer/NavDbWriter.h"

namespace kestra {

// Airspace limits as the airspace rows store them.
inline constexpr int32_t kAirspaceSurface = static_cast<int32_t>(0x80000001u);
inline constexpr int32_t kAirspaceUnlimited = 0x7FFFFFFF;

// Reads OpenAIR airspace text (AC, AN, AL, AH, AF, AG, DP, V X=, V D=, DA, DB, DC; other
// records are ignored) into airspaces for the database writer. Arcs and circles become
// outline points every 5 degrees; an outline longer than one stored part is cut into parts
// that share their end points. A problem skips the line or the airspace concerned, and is
// reported with file and line.
class OpenAirReader {
 public:
  explicit OpenAirReader(ImportReport& report) : report_(report) {}

  // Appends the airspaces of the text; ids continue from the last one handed out.
  void Read(std::string_view text, const std::string& fileName);
  bool ReadFile(const std::string& path, std::string& error);

  std::vector<AirspaceInput>& Airspaces() { return airspaces_; }

  // Parses an altitude ("SFC", "UNL", "FL95", "3500ft MSL", "1500 AGL", "900m"); false when
  // the text is none of them.
  static bool ParseAltitude(std::string_view text, int32_t& feet, bool lower);
  // Parses "40:51:30 N 073:52:00 W" and the variants with minutes or degrees as decimals;
  // degrees, east and north positive.
  static bool ParseCoordinate(std::string_view text, double& latDeg, double& lonDeg);

 private:
  struct Pending;
  void Finish(Pending& p);

  ImportReport& report_;
  std::vector<AirspaceInput> airspaces_;
  int32_t nextId_ = 1;
};

}  // namespace kestra
