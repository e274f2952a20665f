/*
 * Turns Garmin flight plan XML into an ExchangePlan and back. Reading gathers the waypoint table
 * and the route's references in two separate lists and joins them once the document has ended, so
 * either may come first. Writing goes the other way: it folds the plan's waypoints into a table,
 * gives them identifiers made of capitals and digits, and writes the route as references to those
 * entries. ReadPlan reports failure through a non-empty return value; WritePlan has no failure
 * path and tells of dropped altitudes and changed identifiers in `notes`.
 */
#include "exchange/GarminFplFile.h"

#include <QXmlStreamWriter>
#include <algorithm>
#include <ctime>
#include <map>
#include <optional>

#include "exchange/ExchangeText.h"
#include "exchange/XmlInput.h"

namespace kestra {

namespace {

const char* const kFplNamespace = "http://www8.garmin.com/xmlschemas/FlightPlan/v1";
// Garmin's identifiers: capitals and digits, at most 12; comments and route names 25.
constexpr int kMaxIdentifier = 12;
// Both limits bind only WritePlan; the reader takes longer texts as they come.
constexpr int kMaxComment = 25;

// The types of the schema; anything else is a user waypoint.
constexpr KindName kKinds[] = {
    {WaypointKind::kAirport, "AIRPORT"}, {WaypointKind::kVor, "VOR"},  {WaypointKind::kNdb, "NDB"},
    {WaypointKind::kFix, "INT"},         {WaypointKind::kFix, "INT-VRP"}, {WaypointKind::kUser, "USER WAYPOINT"},
};

// INT and INT-VRP both become kFix, so the two can't be told apart in the plan; the file's own
// word lives on only in TableEntry::type and the route's references, for matching.
WaypointKind KindOf(const QString& type) { return KindOfWord(kKinds, type); }
const char* TypeWord(WaypointKind kind) { return WordOfKind(kKinds, kind, "USER WAYPOINT"); }

// `waypoint` is the finished result; the three texts stay as the file has them, because route
// points are matched against them.
struct TableEntry {
  QString identifier, type, countryCode;
  ExchangeWaypoint waypoint;
};

bool ReadTableWaypoint(XmlInput& in, TableEntry& e) {
  // Taken before the children move the reader on, so that errors point at the start of the
  // waypoint.
  const int line = in.Line();
  // Optional, to tell a missing element from one whose text is no number: the two get different
  // errors.
  std::optional<QString> lat, lon;
  QString comment;
  while (in.NextChild()) {
    if (in.Is("identifier")) e.identifier = in.Text();
    else if (in.Is("type")) e.type = in.Text();
    else if (in.Is("country-code")) e.countryCode = in.Text();
    else if (in.Is("lat")) lat = in.Text();
    else if (in.Is("lon")) lon = in.Text();
    else if (in.Is("comment")) comment = in.Text();
    else in.Skip();
  }
  // The loop ends on broken XML as well as on the closing tag; without this test a cut-off file
  // would be blamed on a missing element.
  if (in.Failed()) return false;
  const std::string where = "the waypoint table's ";
  if (e.identifier.isEmpty()) {
    in.Fail(where + "waypoint has no <identifier>", line);
    return false;
  }
  if (!lat || !lon) {
    in.Fail(WaypointProblem(where, e.identifier, "it has no <lat> and <lon>"), line);
    return false;
  }
  e.waypoint.position = PositionOfDegrees(XmlInput::Number(*lat), XmlInput::Number(*lon));
  if (!e.waypoint.position.IsValid()) {
    in.Fail(WaypointProblem(where, e.identifier,
                            "<lat> \"" + ToEngineText(*lat) + "\" and <lon> \"" + ToEngineText(*lon) +
                                "\" are not degrees of latitude and longitude"),
            line);
    return false;
  }
  e.waypoint.ident = ToEngineText(e.identifier);
  e.waypoint.kind = KindOf(e.type);
  e.waypoint.name = ToEngineText(comment);
  return true;
}

// The table entry a route point refers to: by identifier, type and country code, then by the
// first two, then by the identifier alone.
const TableEntry* Referenced(const std::vector<TableEntry>& table, const QString& identifier, const QString& type,
                             const QString& countryCode) {
  // Each pass walks the whole table, so a strict match further down beats a loose one higher up;
  // within a pass the first entry wins. With ABC as VOR and as NDB in the table, both without
  // country code, a reference ABC, NDB, "K1" fails at 2 and finds the NDB at 1.
  for (int strictness = 2; strictness >= 0; --strictness) {
    for (const TableEntry& e : table) {
      if (e.identifier != identifier) continue;
      if (strictness >= 1 && e.type.compare(type, Qt::CaseInsensitive) != 0) continue;
      if (strictness >= 2 && e.countryCode != countryCode) continue;
      return &e;
    }
  }
  return nullptr;
}

// Drops what Garmin doesn't take instead of replacing it: "Ksea-1" gives "KSEA1". maxLength counts
// the characters kept, not those read, and the result can be empty. With `spaces`, blanks and
// slashes stay too, and trimming comes after the cut, so the text never ends in a blank.
QString Cleaned(const std::string& text, int maxLength, bool spaces) {
  QString out;
  for (QChar c : FromEngineText(text).toUpper()) {
    if (out.size() == maxLength) break;
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || (spaces && (c == ' ' || c == '/'))) out += c;
  }
  return spaces ? out.trimmed() : out;
}

}  // namespace

std::string GarminFplFile::ReadPlan(std::string_view bytes, const std::string& fileName, ExchangePlan& out) {
  XmlInput in(bytes, fileName);
  if (!in.Root("flight-plan", "Garmin flight plan")) return in.Error();
  std::vector<TableEntry> table;
  struct Reference {
    QString identifier, type, countryCode;
  };
  std::vector<Reference> route;
  ExchangePlan plan;
  bool haveRoute = false;
  // Asked before an element is added, with the number already held: exactly kMaxExchangeWaypoints
  // pass, the next one fails. Table and route are counted separately.
  auto tooMany = [&](size_t count) {
    if (count < kMaxExchangeWaypoints) return false;
    in.Fail("more than " + std::to_string(kMaxExchangeWaypoints) + " waypoints: that is no flight plan");
    return true;
  };
  while (in.NextChild()) {
    if (in.Is("waypoint-table")) {
      while (in.NextChild()) {
        if (!in.Is("waypoint")) {
          in.Skip();
          continue;
        }
        TableEntry e;
        if (tooMany(table.size()) || !ReadTableWaypoint(in, e)) return in.Error();
        table.push_back(std::move(e));
      }
    } else if (in.Is("route") && !haveRoute) {
      // Only the first route is read; a later one falls through to the last branch and is skipped.
      haveRoute = true;
      while (in.NextChild()) {
        if (in.Is("route-name")) {
          plan.name = ToEngineText(in.Text());
        } else if (in.Is("route-point")) {
          const int line = in.Line();
          QString identifier, type, countryCode;
          while (in.NextChild()) {
            if (in.Is("waypoint-identifier")) identifier = in.Text();
            else if (in.Is("waypoint-type")) type = in.Text();
            else if (in.Is("waypoint-country-code")) countryCode = in.Text();
            else in.Skip();
          }
          if (in.Failed()) return in.Error();
          if (identifier.isEmpty()) {
            in.Fail("a route point has no <waypoint-identifier>", line);
            return in.Error();
          }
          if (tooMany(route.size())) return in.Error();
          // The table may follow the route: references are resolved at the end.
          route.push_back({identifier, type, countryCode});
        } else {
          in.Skip();
        }
      }
    } else {
      in.Skip();
    }
  }
  // Comes before the tests for missing content, so that a damaged document is reported as damaged
  // and not as empty.
  if (!in.Finish()) return in.Error();
  if (!haveRoute) {
    if (table.empty()) return fileName + ": it holds no route and no waypoints";
    for (TableEntry& e : table) plan.waypoints.push_back(std::move(e.waypoint));
    plan.notes.push_back("The file has no route: its waypoint table is the plan, in the table's order.");
  } else {
    if (route.empty()) return fileName + ": its route has no points";
    // A point the table lacks keeps its identifier and type; the matcher may still know it.
    for (const Reference& r : route) {
      // Identifier and kind come from the route point even if a looser pass found an entry of
      // another type; the table only adds position and name.
      ExchangeWaypoint w;
      w.ident = ToEngineText(r.identifier);
      w.kind = KindOf(r.type);
      if (const TableEntry* e = Referenced(table, r.identifier, r.type, r.countryCode)) {
        w.position = e->waypoint.position;
        w.name = e->waypoint.name;
      }
      plan.waypoints.push_back(std::move(w));
    }
  }
  // `out` is assigned here alone, so a failed read leaves the caller's plan as it was.
  out = std::move(plan);
  return {};
}

std::string GarminFplFile::WritePlan(const ExchangePlan& plan, std::vector<std::string>& notes) {
  struct Written {
    QString identifier;
    const char* type;
    GeoPoint position;
    const ExchangeWaypoint* source;
  };
  std::vector<Written> table;
  // Indexes, not pointers, since `table` may reallocate while it grows.
  std::vector<size_t> route;
  // Table entries by identifier and type; a second place under one identifier is numbered.
  std::map<QString, std::vector<size_t>> byName;
  std::map<QString, int> nextNumber;
  // The cleaned identifier can't contain a line break, so the joined key is unambiguous. With the
  // type in it, a VOR and an NDB may share one identifier.
  auto nameKey = [](const QString& identifier, const char* type) { return identifier + '\n' + type; };
  std::string altitudes, renamed;
  for (const ExchangeWaypoint& w : plan.waypoints) {
    if (w.altitudeFt != kNoAltitude)
      altitudes += (altitudes.empty() ? "" : ", ") + w.ident + " " + std::to_string(w.altitudeFt) + " ft";
    const char* type = TypeWord(w.kind);
    QString identifier = Cleaned(w.ident, kMaxIdentifier, false);
    // An identifier such as "---" has nothing left after cleaning, and an empty one would be
    // refused by ReadPlan.
    if (identifier.isEmpty()) identifier = "WPT";
    std::optional<size_t> index;
    // A waypoint flown twice shares its entry: the plan A, B, A gives two table entries and the
    // route 0, 1, 0.
    for (size_t i : byName[nameKey(identifier, type)])
      if (SamePlace(table[i].position, w.position)) index = i;
    if (!index && !byName[nameKey(identifier, type)].empty()) {
      const QString base = identifier;
      // Numbering starts at 2 and cuts the base to make room: a second ABC becomes ABC2, and a
      // second ABCDEFGHIJKL becomes ABCDEFGHIJK2, still 12 long. It goes on until the identifier
      // is free for this type.
      do {
        const QString digits = QString::number(nextNumber[base] = std::max(nextNumber[base], 1) + 1);
        identifier = base.left(kMaxIdentifier - static_cast<int>(digits.size())) + digits;
      } while (!byName[nameKey(identifier, type)].empty());
    }
    if (!index) {
      index = table.size();
      table.push_back({identifier, type, w.position, &w});
      byName[nameKey(identifier, type)].push_back(*index);
    }
    if (table[*index].identifier != FromEngineText(w.ident))
      renamed += (renamed.empty() ? "" : ", ") + w.ident + " as " + ToEngineText(table[*index].identifier);
    route.push_back(*index);
  }
  if (!altitudes.empty()) notes.push_back("Garmin flight plans carry no altitudes; not written: " + altitudes + ".");
  if (!renamed.empty())
    notes.push_back("Garmin identifiers hold capitals and digits only; written " + renamed + ".");

  QByteArray bytes;
  QXmlStreamWriter x(&bytes);
  x.setAutoFormatting(true);
  x.setAutoFormattingIndent(2);
  x.writeStartDocument();
  x.writeStartElement("flight-plan");
  x.writeDefaultNamespace(kFplNamespace);
  // The current time, so writing the same plan twice gives different bytes.
  x.writeTextElement("created", UtcTimeText(std::time(nullptr)));
  x.writeStartElement("waypoint-table");
  for (size_t i = 0; i < table.size(); ++i) {
    const ExchangeWaypoint* source = table[i].source;
    x.writeStartElement("waypoint");
    x.writeTextElement("identifier", table[i].identifier);
    x.writeTextElement("type", table[i].type);
    // Left empty here and in the route points alike, so the references agree with their entries on
    // all three fields.
    x.writeTextElement("country-code", QString());
    x.writeTextElement("lat", DegreesText(table[i].position.lat));
    x.writeTextElement("lon", DegreesText(table[i].position.lon));
    x.writeTextElement("comment", source ? Cleaned(source->name, kMaxComment, true) : QString());
    x.writeEndElement();
  }
  x.writeEndElement();
  x.writeStartElement("route");
  x.writeTextElement("route-name", Cleaned(plan.name, kMaxComment, true));
  x.writeTextElement("flight-plan-index", "1");
  for (size_t index : route) {
    x.writeStartElement("route-point");
    // The table's identifier, not the plan's: after a renaming the original would refer to
    // nothing, or to another place.
    x.writeTextElement("waypoint-identifier", table[index].identifier);
    x.writeTextElement("waypoint-type", table[index].type);
    x.writeTextElement("waypoint-country-code", QString());
    x.writeEndElement();
  }
  x.writeEndElement();
  x.writeEndElement();
  x.writeEndDocument();
  return bytes.toStdString();
}

}  // namespace kestra
