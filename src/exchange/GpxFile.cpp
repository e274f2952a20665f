/*
 * Reads a GPX file into an ExchangePlan and writes plans and logged tracks as GPX 1.1. ReadPlan
 * collects the first route and the loose waypoints side by side, chooses between them at the end
 * of the document and notes what it left out. Both writers begin with WriteHeader, which leaves
 * the root element open for them to fill. ReadPlan returns its error text, while WriteTrack
 * returns the document and hands errors back through `error`.
 */
#include "exchange/GpxFile.h"

#include <QXmlStreamWriter>
#include <ctime>

#include "exchange/ExchangeText.h"
#include "exchange/XmlInput.h"

namespace kestra {

namespace {

const char* const kGpxNamespace = "http://www.topografix.com/GPX/1/1";

// Garmin's words, which GPX files of flight planners use too.
constexpr KindName kKinds[] = {
    {WaypointKind::kAirport, "AIRPORT"}, {WaypointKind::kVor, "VOR"},        {WaypointKind::kNdb, "NDB"},
    {WaypointKind::kFix, "INT"},         {WaypointKind::kFix, "INT-VRP"},    {WaypointKind::kFix, "FIX"},
    {WaypointKind::kFix, "INTERSECTION"}, {WaypointKind::kUser, "USER WAYPOINT"}, {WaypointKind::kUser, "USER"},
};

// The type decides if it is a known word; the symbol is only a fallback, and only for airports. An
// empty type with the symbol "Airport" gives kAirport, with "Waypoint" it gives kUnknown.
WaypointKind KindOf(const QString& type, const QString& sym) {
  if (const WaypointKind kind = KindOfWord(kKinds, type); kind != WaypointKind::kUnknown) return kind;
  return sym.contains(QLatin1String("airport"), Qt::CaseInsensitive) ? WaypointKind::kAirport : WaypointKind::kUnknown;
}

// One <wpt> or <rtept> (`what` names it for the errors); false after an error.
bool ReadPoint(XmlInput& in, const char* what, ExchangeWaypoint& w) {
  const int line = in.Line();
  // Attributes belong to the start tag, so they are read before NextChild moves on to the
  // children.
  const std::optional<QString> lat = in.Attribute("lat"), lon = in.Attribute("lon");
  QString name, type, sym, desc, cmt, ele;
  // Separates a point without <ele>, which keeps its default altitude, from one whose <ele> is
  // there and must then be readable.
  bool haveEle = false;
  while (in.NextChild()) {
    if (in.Is("name")) name = in.Text();
    else if (in.Is("type")) type = in.Text();
    else if (in.Is("sym")) sym = in.Text();
    else if (in.Is("desc")) desc = in.Text();
    else if (in.Is("cmt")) cmt = in.Text();
    else if (in.Is("ele")) ele = in.Text(), haveEle = true;
    else in.Skip();
  }
  // Broken XML ends the loop too; its own error must win over the complaints below.
  if (in.Failed()) return false;
  const std::string where = std::string("the ") + what + " ";
  const std::string shown = name.isEmpty() ? "" : " " + ToEngineText(name);
  if (!lat || !lon) {
    in.Fail(where + "has no lat and lon" + (shown.empty() ? "" : " (" + shown.substr(1) + ")"), line);
    return false;
  }
  w.position = PositionOfDegrees(XmlInput::Number(*lat), XmlInput::Number(*lon));
  if (!w.position.IsValid()) {
    in.Fail(where + ToEngineText(name) + " has no position: lat \"" + ToEngineText(*lat) + "\" lon \"" +
                ToEngineText(*lon) + "\" are not degrees of latitude and longitude",
            line);
    return false;
  }
  if (haveEle) {
    // Two steps can fail, the number and its conversion to whole feet, and both end in the same
    // error. 304.8 metres are 1000 ft.
    const std::optional<double> metres = XmlInput::Number(ele);
    const std::optional<int> feet = metres ? AltitudeFeet(*metres / kMetresPerFoot) : std::nullopt;
    if (!feet) {
      in.Fail(where + ToEngineText(name) + ": <ele> \"" + ToEngineText(ele) + "\" is not an altitude in metres", line);
      return false;
    }
    w.altitudeFt = *feet;
  }
  // A point without a name is accepted and gets an empty identifier; only the position is
  // required.
  w.ident = ToEngineText(name);
  w.kind = KindOf(type, sym);
  w.name = ToEngineText(desc.isEmpty() ? cmt : desc);
  return true;
}

// `count` is what the list holds before the next point, so a file with exactly the maximum is
// read.
bool TooMany(XmlInput& in, size_t count, const char* what) {
  if (count < kMaxExchangeWaypoints) return false;
  in.Fail(std::string("more than ") + std::to_string(kMaxExchangeWaypoints) + " " + what +
          ": that is no flight plan (Kestra's plans hold up to " + std::to_string(kMaxExchangeWaypoints) + ")");
  return true;
}

// Leaves <gpx> open on return: the caller adds its <rte> or <trk>, and writeEndDocument closes the
// root. The namespace and the attributes have to be written before <metadata> starts, while the
// root's tag can still take them.
void WriteHeader(QXmlStreamWriter& x, const QString& name) {
  x.setAutoFormatting(true);
  x.setAutoFormattingIndent(2);
  x.writeStartDocument();
  x.writeStartElement("gpx");
  x.writeDefaultNamespace(kGpxNamespace);
  x.writeAttribute("version", "1.1");
  x.writeAttribute("creator", "Kestra");
  x.writeStartElement("metadata");
  if (!name.isEmpty()) x.writeTextElement("name", name);
  x.writeTextElement("time", UtcTimeText(std::time(nullptr)));
  x.writeEndElement();
}

}  // namespace

std::string GpxFile::ReadPlan(std::string_view bytes, const std::string& fileName, ExchangePlan& out) {
  XmlInput in(bytes, fileName);
  if (!in.Root("gpx", "GPX")) return in.Error();
  ExchangePlan route, waypoints;
  std::string metadataName;
  // `routes` goes up in the branch condition itself: the first <rte> is read, later ones are
  // counted there and then skipped by the last branch.
  int routes = 0, tracks = 0;
  while (in.NextChild()) {
    if (in.Is("metadata")) {
      while (in.NextChild()) {
        if (in.Is("name")) metadataName = ToEngineText(in.Text());
        else in.Skip();
      }
    } else if (in.Is("wpt")) {
      ExchangeWaypoint w;
      // Loose waypoints are read in full even if a route follows or came before, so a bad position
      // in one of them fails the whole file.
      if (TooMany(in, waypoints.waypoints.size(), "waypoints") || !ReadPoint(in, "waypoint", w)) return in.Error();
      waypoints.waypoints.push_back(std::move(w));
    } else if (in.Is("rte") && routes++ == 0) {
      while (in.NextChild()) {
        if (in.Is("name")) {
          route.name = ToEngineText(in.Text());
        } else if (in.Is("rtept")) {
          ExchangeWaypoint w;
          if (TooMany(in, route.waypoints.size(), "route points") || !ReadPoint(in, "route point", w))
            return in.Error();
          route.waypoints.push_back(std::move(w));
        } else {
          in.Skip();
        }
      }
    } else {
      if (in.Is("trk")) ++tracks;
      in.Skip();
    }
  }
  if (!in.Finish()) return in.Error();
  // A route wins by being there, even with no points; the waypoints don't step in for it, and the
  // file is refused below.
  ExchangePlan plan = routes > 0 ? std::move(route) : std::move(waypoints);
  // The route's own name goes first. A plan made of loose waypoints has only the metadata's name
  // to take.
  if (plan.name.empty()) plan.name = metadataName;
  if (plan.waypoints.empty()) {
    if (routes > 0) return fileName + ": its route has no points";
    return fileName + (tracks > 0 ? ": it holds a track but no route or waypoints; a plan is a route (<rte>)"
                                  : ": it holds no route and no waypoints");
  }
  if (routes > 1) plan.notes.push_back("Left out: the file's other " + std::to_string(routes - 1) +
                                       (routes == 2 ? " route" : " routes") + " (Kestra takes the first).");
  // `waypoints` was moved from when there is no route, so `routes > 0` has to be tested before its
  // size is used.
  if (routes > 0 && !waypoints.waypoints.empty())
    plan.notes.push_back("Left out: the file's " + std::to_string(waypoints.waypoints.size()) +
                         (waypoints.waypoints.size() == 1 ? " waypoint" : " waypoints") + " outside its route (<wpt>).");
  if (tracks > 0) plan.notes.push_back("Left out: the file's track (a plan is its route).");
  // Reached only on success; after an error `out` is unchanged.
  out = std::move(plan);
  return {};
}

std::string GpxFile::WritePlan(const ExchangePlan& plan) {
  QByteArray bytes;
  QXmlStreamWriter x(&bytes);
  const QString name = FromEngineText(plan.name);
  WriteHeader(x, name);
  x.writeStartElement("rte");
  // The name stands in the metadata as well; ReadPlan prefers this one.
  if (!name.isEmpty()) x.writeTextElement("name", name);
  for (const ExchangeWaypoint& w : plan.waypoints) {
    x.writeStartElement("rtept");
    x.writeAttribute("lat", DegreesText(w.position.lat));
    x.writeAttribute("lon", DegreesText(w.position.lon));
    // Left out when unset, so that it reads back as unset. Two decimals are steps of about 0.03
    // ft, well below the whole foot the plan holds: 1000 ft gives 304.80.
    if (w.altitudeFt != kNoAltitude) x.writeTextElement("ele", QString::number(w.altitudeFt * kMetresPerFoot, 'f', 2));
    x.writeTextElement("name", FromEngineText(w.ident));
    // A name equal to the identifier would only repeat <name>.
    if (!w.name.empty() && w.name != w.ident) x.writeTextElement("desc", FromEngineText(w.name));
    x.writeTextElement("sym", w.kind == WaypointKind::kAirport ? "Airport" : "Waypoint");
    // A kind without a word in the table gets no <type> at all.
    if (const char* type = WordOfKind(kKinds, w.kind, nullptr)) x.writeTextElement("type", type);
    x.writeEndElement();
  }
  x.writeEndElement();
  x.writeEndDocument();
  return bytes.toStdString();
}

// `error` is cleared first, so the caller can test it after the call; on failure the result is
// empty, even if part of the track had been written.
std::string GpxFile::WriteTrack(const TrackRecord& track, std::string_view name, std::string& error) {
  error.clear();
  QByteArray bytes;
  QXmlStreamWriter x(&bytes);
  const QString title = FromEngineText(name);
  WriteHeader(x, title);
  x.writeStartElement("trk");
  if (!title.isEmpty()) x.writeTextElement("name", title);
  // A segment is opened by its first point, not by the break before it, so leading, trailing or
  // doubled breaks leave no empty <trkseg>: point, break, break, point gives two segments.
  bool inSegment = false;
  size_t number = 0;
  for (const std::optional<TrackPoint>& entry : track.entries) {
    if (!entry) {
      if (inSegment) x.writeEndElement();
      inSegment = false;
      continue;
    }
    // Counts points from 1 and passes over breaks, for the error text.
    ++number;
    // Positions are held in radians while PositionOfDegrees takes degrees; the conversion serves
    // only this check.
    if (!PositionOfDegrees(entry->position.lat * kDegPerRad, entry->position.lon * kDegPerRad).IsValid()) {
      error = "track point " + std::to_string(number) + " has no valid position";
      return {};
    }
    if (!inSegment) x.writeStartElement("trkseg");
    inSegment = true;
    x.writeStartElement("trkpt");
    x.writeAttribute("lat", DegreesText(entry->position.lat));
    x.writeAttribute("lon", DegreesText(entry->position.lon));
    if (entry->altitudeFt != kNoAltitude)
      x.writeTextElement("ele", QString::number(entry->altitudeFt * kMetresPerFoot, 'f', 1));
    x.writeTextElement("time", UtcTimeText(track.startTime + entry->seconds));
    x.writeEndElement();
  }
  // After a trailing break the segment is already closed, and a second end would close <trk>
  // instead.
  if (inSegment) x.writeEndElement();
  // Tested after the loop because a track can have entries that are all breaks.
  if (number == 0) {
    error = "the track has no points";
    return {};
  }
  x.writeEndElement();
  x.writeEndDocument();
  return bytes.toStdString();
}

}  // namespace kestra
