/*
 * Formats the airspace records found for an area as text, one string per record, with " | "
 * between the columns. OneLine is needed for the label and information texts because a raw line
 * break there would split a record over two output lines. An area without airspace gives an empty
 * list.
 */
#include "AirspaceList.h"

#include "navdb/AirspaceRecord.h"
#include "navdb/airspace/AirspaceFinder.h"

namespace kestra::tools {
namespace {

const char* KindText(int kind) {
  switch (kind) {
    case AirspaceRecord::kKindSua: return "SUA";
    case AirspaceRecord::kKindControlArea: return "CONTROL AREA";
    case AirspaceRecord::kKindControlZone: return "CONTROL ZONE";
    case AirspaceRecord::kKindTerminalArea: return "TERMINAL CTRL AREA";
    default: return "BDRY";
  }
}

// CR LF and LF become the two characters "\n", so that one airspace stays one line.
std::string OneLine(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\r') continue;
    if (c == '\n') out += "\\n";
    else out += c;
  }
  return out;
}

}  // namespace

std::vector<std::string> AirspaceLines(BinaryDatabaseSet& set, const AreaBox& area) {
  std::vector<std::string> lines;
  for (const AirspaceRecord& a : AirspaceFinder(set).FindRecords(area)) {
    // A type code has a meaning of its own for SUA, so IsSua decides first. Otherwise 0 to 6 are
    // added to 'A', so 2 gives CLASS-C, and a value outside that range becomes "-".
    std::string kind = a.IsSua() ? AirspaceRecord::SuaTypeText(a.classOrType)
                       : a.classOrType >= 0 && a.classOrType <= 6
                           ? std::string("CLASS-") + static_cast<char>('A' + a.classOrType)
                           : std::string("-");
    lines.push_back((a.name.empty() ? std::string("-") : a.name) + " | " + KindText(a.kind) +
                    " | " + kind + " | " + AirspaceRecord::LimitText(a.lower) + " to " +
                    AirspaceRecord::LimitText(a.upper) + " | " + OneLine(a.LabelText()) + " | " +
                    OneLine(a.InfoText()));
  }
  return lines;
}

}  // namespace kestra::tools
