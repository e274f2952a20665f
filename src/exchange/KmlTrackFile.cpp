/*
 * Writes a logged track as a KML document. Segments cuts the track at its breaks into lists of
 * points, WriteTrack checks the positions of all of them before it produces output, and then
 * writes one placemark per list, all sharing a single line style. The choice between real heights
 * and the ground is made for each segment on its own.
 */
#include "exchange/KmlTrackFile.h"

#include <QXmlStreamWriter>
#include <vector>

#include "exchange/ExchangeText.h"
#include "exchange/XmlInput.h"

namespace kestra {

namespace {

const char* const kKmlNamespace = "http://www.opengis.net/kml/2.2";

// The track's points cut at its breaks.
std::vector<std::vector<const TrackPoint*>> Segments(const TrackRecord& track) {
  // Starts with one empty list, and a break opens another only if the last has points, so at most
  // the final list can be empty and is dropped. Break, p1, p2, break, break, p3 gives {p1, p2} and
  // {p3}. The pointers lead into track.entries and hold only while the track is unchanged.
  std::vector<std::vector<const TrackPoint*>> segments(1);
  for (const std::optional<TrackPoint>& entry : track.entries) {
    if (entry) segments.back().push_back(&*entry);
    else if (!segments.back().empty()) segments.emplace_back();
  }
  if (segments.back().empty()) segments.pop_back();
  return segments;
}

}  // namespace

std::string KmlTrackFile::WriteTrack(const TrackRecord& track, std::string_view name, std::string& error) {
  error.clear();
  const std::vector<std::vector<const TrackPoint*>> segments = Segments(track);
  if (segments.empty()) {
    error = "the track has no points";
    return {};
  }
  // Runs on across segments, so the number in the error is the point's place in the whole track.
  size_t number = 0;
  for (const auto& segment : segments) {
    for (const TrackPoint* p : segment) {
      ++number;
      if (!PositionOfDegrees(p->position.lat * kDegPerRad, p->position.lon * kDegPerRad).IsValid()) {
        error = "track point " + std::to_string(number) + " has no valid position";
        return {};
      }
    }
  }
  QByteArray bytes;
  QXmlStreamWriter x(&bytes);
  x.setAutoFormatting(true);
  x.setAutoFormattingIndent(2);
  x.writeStartDocument();
  x.writeStartElement("kml");
  x.writeDefaultNamespace(kKmlNamespace);
  x.writeStartElement("Document");
  const QString title = FromEngineText(name);
  x.writeTextElement("name", title);
  x.writeStartElement("Style");
  // The placemarks refer to this id as "#track"; change both together.
  x.writeAttribute("id", "track");
  x.writeStartElement("LineStyle");
  x.writeTextElement("color", "ff00a5ff");  // aabbggrr: opaque orange, seen over imagery
  x.writeTextElement("width", "3");
  x.writeEndElement();
  x.writeEndElement();
  for (size_t s = 0; s < segments.size(); ++s) {
    const auto& segment = segments[s];
    // One point without altitude turns off the heights of its whole segment, but not those of the
    // others.
    bool allHaveAltitude = true;
    for (const TrackPoint* p : segment) allHaveAltitude = allHaveAltitude && p->altitudeFt != kNoAltitude;
    x.writeStartElement("Placemark");
    // arg() works on the suffix alone, so a "%1" in the title stays as it is. "Trip" in two
    // segments gives "Trip 1" and "Trip 2".
    x.writeTextElement("name", segments.size() == 1 ? title : title + QString(" %1").arg(s + 1));
    x.writeStartElement("TimeSpan");
    // No segment is empty, so front() and back() exist.
    x.writeTextElement("begin", UtcTimeText(track.startTime + segment.front()->seconds));
    x.writeTextElement("end", UtcTimeText(track.startTime + segment.back()->seconds));
    x.writeEndElement();
    x.writeTextElement("styleUrl", "#track");
    QString coordinates;
    for (const TrackPoint* p : segment) {
      // KML puts longitude first and separates points by white space, so none may appear within
      // one.
      coordinates += "\n" + DegreesText(p->position.lon) + "," + DegreesText(p->position.lat);
      if (allHaveAltitude) coordinates += "," + QString::number(p->altitudeFt * kMetresPerFoot, 'f', 1);
    }
    // A LineString needs at least two points.
    x.writeStartElement(segment.size() == 1 ? "Point" : "LineString");
    x.writeTextElement("altitudeMode", allHaveAltitude ? "absolute" : "clampToGround");
    x.writeTextElement("coordinates", coordinates + "\n");
    x.writeEndElement();
    x.writeEndElement();
  }
  x.writeEndElement();
  x.writeEndElement();
  x.writeEndDocument();
  return bytes.toStdString();
}

}  // namespace kestra
