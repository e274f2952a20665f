/*
 * Reads Little Navmap plans into an ExchangePlan and writes them. ReadPlan walks the first
 * <Flightplan> and passes waypoints and alternates through the same ReadWaypoint, but keeps only
 * the former in the route; procedures and alternates become notes. Both directions treat altitude
 * by kind: an airport's is neither taken as a height to fly nor written as one. ReadPlan returns
 * an error text, empty on success, and WritePlan returns the document.
 */
#include "exchange/LnmPlanFile.h"

#include <QDateTime>
#include <QXmlStreamWriter>
#include <algorithm>

#include "exchange/ExchangeText.h"
#include "exchange/XmlInput.h"

namespace kestra {

namespace {

// WAYPOINT stands for a fix here, not for a point of the user's own, which is USER. A kind outside
// the table is written as UNKNOWN.
constexpr KindName kKinds[] = {
    {WaypointKind::kAirport, "AIRPORT"}, {WaypointKind::kVor, "VOR"},   {WaypointKind::kNdb, "NDB"},
    {WaypointKind::kFix, "WAYPOINT"},    {WaypointKind::kUser, "USER"},
};

WaypointKind KindOf(const QString& type) { return KindOfWord(kKinds, type); }
const char* TypeWord(WaypointKind kind) { return WordOfKind(kKinds, kind, "UNKNOWN"); }

// One <Waypoint> (or <Alternate>); false after an error.
bool ReadWaypoint(XmlInput& in, ExchangeWaypoint& w) {
  // Kept for the errors below, which are raised once the reader has passed the children.
  const int line = in.Line();
  QString ident, type, name;
  std::optional<QString> lat, lon, alt;
  // A missing <Pos> is allowed, but one that is there must have a readable Lat and Lon.
  bool havePos = false;
  while (in.NextChild()) {
    if (in.Is("Ident")) {
      ident = in.Text();
    } else if (in.Is("Type")) {
      type = in.Text();
    } else if (in.Is("Name")) {
      name = in.Text();
    } else if (in.Is("Pos")) {
      havePos = true;
      // The attributes are read before Skip, which leaves the element.
      lat = in.Attribute("Lat");
      lon = in.Attribute("Lon");
      alt = in.Attribute("Alt");
      in.Skip();
    } else {
      in.Skip();
    }
  }
  // Broken XML also ends the loop, and must not pass for a waypoint without <Pos>.
  if (in.Failed()) return false;
  // Set before the return for a missing <Pos>, since such a waypoint has nothing else to be found
  // by.
  w.ident = ToEngineText(ident);
  w.kind = KindOf(type);
  w.name = ToEngineText(name);
  if (!havePos) return true;  // matched by identifier alone
  w.position = PositionOfDegrees(lat ? XmlInput::Number(*lat) : std::nullopt, lon ? XmlInput::Number(*lon) : std::nullopt);
  if (!w.position.IsValid()) {
    // Errors name the waypoint by its identifier, or by its name where that is empty.
    in.Fail(WaypointProblem("", ident.isEmpty() ? name : ident,
                            "<Pos> Lat \"" + ToEngineText(lat.value_or("")) + "\" Lon \"" +
                                ToEngineText(lon.value_or("")) + "\" are not degrees of latitude and longitude"),
            line);
    return false;
  }
  // A blank Alt counts as none, whereas other text that is no number fails the file.
  if (alt && !alt->trimmed().isEmpty()) {
    // Checked for airports too, although their value is then dropped. Zero and below also leave
    // the altitude unset: at a fix "4500" gives 4500 ft and "0" gives none.
    const std::optional<double> feet = XmlInput::Number(*alt);
    const std::optional<int> altitude = feet ? AltitudeFeet(*feet) : std::nullopt;
    if (!altitude) {
      in.Fail(WaypointProblem("", ident.isEmpty() ? name : ident, "<Pos> Alt \"" + ToEngineText(*alt) + "\" is not an altitude in feet"), line);
      return false;
    }
    // An airport's altitude is its elevation, not a height to fly.
    if (w.kind != WaypointKind::kAirport && *altitude > 0) w.altitudeFt = *altitude;
  }
  return true;
}

}  // namespace

std::string LnmPlanFile::ReadPlan(std::string_view bytes, const std::string& fileName, ExchangePlan& out) {
  XmlInput in(bytes, fileName);
  if (!in.Root("LittleNavmap", "Little Navmap plan")) return in.Error();
  ExchangePlan plan;
  // Set by the first <Flightplan>; a second one is skipped. It also tells a file without a plan
  // from a plan without waypoints.
  bool haveFlightplan = false;
  while (in.NextChild()) {
    if (!in.Is("Flightplan") || haveFlightplan) {
      in.Skip();
      continue;
    }
    haveFlightplan = true;
    while (in.NextChild()) {
      if (in.Is("Waypoints")) {
        while (in.NextChild()) {
          if (!in.Is("Waypoint")) {
            in.Skip();
            continue;
          }
          // Tested before the next waypoint is read, so exactly kMaxExchangeWaypoints are
          // accepted.
          if (plan.waypoints.size() >= kMaxExchangeWaypoints) {
            in.Fail("more than " + std::to_string(kMaxExchangeWaypoints) + " waypoints: that is no flight plan");
            return in.Error();
          }
          ExchangeWaypoint w;
          if (!ReadWaypoint(in, w)) return in.Error();
          plan.waypoints.push_back(std::move(w));
        }
      } else if (in.Is("Procedures")) {
        while (in.NextChild()) {
          // An element of another name still gets its note, with the plain word "procedure".
          const std::string kind = in.Is("SID") ? "departure procedure" : in.Is("STAR") ? "arrival procedure"
                                   : in.Is("Approach") ? "approach" : "procedure";
          std::string name;
          while (in.NextChild()) {
            if (in.Is("Name")) name = ToEngineText(in.Text());
            else in.Skip();
          }
          plan.notes.push_back("Left out: the " + kind + (name.empty() ? "" : " " + name) +
                               " (Kestra flies no procedures).");
        }
      } else if (in.Is("Alternates")) {
        while (in.NextChild()) {
          ExchangeWaypoint w;
          // Alternates go through the full check, so an unreadable position in one fails the file
          // although only its name is used.
          if (!ReadWaypoint(in, w)) return in.Error();
          plan.notes.push_back("Left out: the alternate " + (w.ident.empty() ? w.name : w.ident) + ".");
        }
      } else {
        in.Skip();
      }
    }
  }
  if (!in.Finish()) return in.Error();
  if (!haveFlightplan) return fileName + ": it holds no <Flightplan>";
  if (plan.waypoints.empty()) return fileName + ": its plan has no waypoints";
  // The name is made from the route's ends: LSZH to LSGG gives "LSZH TO LSGG", a single waypoint
  // just "LSZH". The test above makes sure that front() and back() exist.
  plan.name = plan.waypoints.front().ident;
  if (plan.waypoints.size() > 1) plan.name += " TO " + plan.waypoints.back().ident;
  // The only assignment to `out`; the error returns above leave it alone.
  out = std::move(plan);
  return {};
}

std::string LnmPlanFile::WritePlan(const ExchangePlan& plan, std::vector<std::string>& notes) {
  // The cruising altitude is the highest one planned outside airports: fixes at 3500 and 5500 ft
  // with an airport at 1400 ft give 5500. Starting std::max from kNoAltitude needs that value to
  // lie below real altitudes.
  int cruise = kNoAltitude;
  std::string airportAltitudes;
  for (const ExchangeWaypoint& w : plan.waypoints) {
    if (w.altitudeFt == kNoAltitude) continue;
    if (w.kind == WaypointKind::kAirport)
      airportAltitudes += (airportAltitudes.empty() ? "" : ", ") + w.ident + " " + std::to_string(w.altitudeFt) + " ft";
    else
      cruise = std::max(cruise, w.altitudeFt);
  }
  if (!airportAltitudes.empty())
    notes.push_back("Little Navmap keeps an airport's elevation where its altitude would go; not written: " +
                    airportAltitudes + ".");

  QByteArray bytes;
  QXmlStreamWriter x(&bytes);
  x.setAutoFormatting(true);
  x.setAutoFormattingIndent(2);
  x.writeStartDocument();
  x.writeStartElement("LittleNavmap");
  // Declares the prefix before the attribute uses its namespace; otherwise Qt would make up a
  // prefix.
  x.writeNamespace("http://www.w3.org/2001/XMLSchema-instance", "xsi");
  x.writeAttribute("http://www.w3.org/2001/XMLSchema-instance", "noNamespaceSchemaLocation",
                   "https://www.littlenavmap.org/schema/lnmpln.xsd");
  x.writeStartElement("Flightplan");
  x.writeStartElement("Header");
  x.writeTextElement("FlightplanType", "VFR");
  // Left out when no waypoint but an airport has an altitude, so the marker value never reaches
  // the file.
  if (cruise != kNoAltitude) x.writeTextElement("CruisingAlt", QString::number(cruise));
  const QDateTime now = QDateTime::currentDateTime();
  // Qt's ISO text of a local time has no offset; converting to a fixed offset from UTC makes it
  // appear, as in +02:00.
  x.writeTextElement("CreationDate", now.toOffsetFromUtc(now.offsetFromUtc()).toString(Qt::ISODate));
  x.writeTextElement("FileVersion", "1.0");
  x.writeTextElement("ProgramName", "Kestra");
  x.writeTextElement("Documentation", "https://www.littlenavmap.org/lnmpln.html");
  x.writeEndElement();
  x.writeStartElement("Waypoints");
  for (const ExchangeWaypoint& w : plan.waypoints) {
    x.writeStartElement("Waypoint");
    // Written only where it says more than the identifier.
    if (!w.name.empty() && w.name != w.ident) x.writeTextElement("Name", FromEngineText(w.name));
    x.writeTextElement("Ident", FromEngineText(w.ident));
    x.writeTextElement("Type", TypeWord(w.kind));
    x.writeStartElement("Pos");
    x.writeAttribute("Lon", DegreesText(w.position.lon));
    x.writeAttribute("Lat", DegreesText(w.position.lat));
    // An altitude written at an airport would be read as its elevation; `notes` names those left
    // out. Altitudes are whole feet, so the decimals are fixed text: 4500 gives "4500.00".
    if (w.altitudeFt != kNoAltitude && w.kind != WaypointKind::kAirport)
      x.writeAttribute("Alt", QString::number(w.altitudeFt) + ".00");
    x.writeEndElement();
    x.writeEndElement();
  }
  x.writeEndElement();
  x.writeEndElement();
  x.writeEndElement();
  x.writeEndDocument();
  return bytes.toStdString();
}

}  // namespace kestra
