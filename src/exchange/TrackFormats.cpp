/*
 * Exports a recorded track as GPX or KML and loads Kestra's own track files back. On export the
 * path's extension picks the writer, which builds the whole text in memory before anything reaches
 * the disk. Loading goes through a TrackLog, which parses the text and yields the record.
 */
#include "exchange/TrackFormats.h"

#include <cstdio>

#include "core/StringTable.h"
#include "core/TextCase.h"
#include "exchange/GpxFile.h"
#include "exchange/KmlTrackFile.h"
#include "platform/AtomicFile.h"
#include "platform/LocalTime.h"

namespace kestra {

const char* const kTrackExportFilter = "GPX Tracks (*.gpx);;Google Earth Files (*.kml)";

std::optional<TrackFormat> TrackFormatOf(std::string_view path) {
  if (EndsWithIgnoringCase(path, ".gpx")) return TrackFormat::kGpx;
  if (EndsWithIgnoringCase(path, ".kml")) return TrackFormat::kKml;
  return std::nullopt;
}

std::string TrackNameOf(const TrackRecord& track) {
  const std::tm t = LocalTime(track.startTime);
  char text[64];
  // tm_year counts from 1900 and tm_mon from 0, so 126 and 7 print as "2026-08".
  std::snprintf(text, sizeof text, "Kestra track %04d-%02d-%02d %02d:%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday,
                t.tm_hour, t.tm_min);
  return text;
}

size_t TrackPointCount(const TrackRecord& track) {
  size_t count = 0;
  for (const auto& entry : track.entries) count += entry ? 1 : 0;
  return count;
}

std::string WriteTrackFile(const TrackRecord& track, const std::string& path) {
  const std::optional<TrackFormat> format = TrackFormatOf(path);
  // Settled first, so another extension is refused before any text is built.
  if (!format) return path + ": a track is exported as .gpx or .kml";
  std::string error;
  const std::string name = TrackNameOf(track);
  const std::string text = *format == TrackFormat::kGpx ? GpxFile::WriteTrack(track, name, error)
                                                        : KmlTrackFile::WriteTrack(track, name, error);
  // Checked before the write, so that a failed conversion does not replace an existing file.
  if (!error.empty()) return "Cannot write " + path + ": " + error;
  if (std::error_code why; !WriteFileAtomically(path, text, why)) return FileErrorText("write", path, why);
  return {};
}

std::string ReadTrackFile(const std::string& path, TrackRecord& out) {
  std::string text;
  if (std::error_code error; !ReadWholeFile(path, text, error)) return FileErrorText("read", path, error);
  TrackLog log;
  if (!log.FromText(text)) return path + ": " + LoadString(strings::kInvalidFormat);
  // Assigned after the parse has succeeded, so a failed read leaves the caller's track as it was.
  out = log.Record();
  return {};
}

}  // namespace kestra
