#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "nav/TrackLog.h"

namespace kestra {

// The track log for other programs: GPX 1.1 ("*.gpx") and Google Earth's KML ("*.kml"),
// chosen by the file's extension. Their points are those of the log, nothing added.
enum class TrackFormat { kGpx, kKml };

std::optional<TrackFormat> TrackFormatOf(std::string_view path);
// "GPX Tracks (*.gpx);;Google Earth Files (*.kml)": the export dialogs' filters.
extern const char* const kTrackExportFilter;

// The name a track is shown under: "Kestra track 2026-08-22 14:03" (local time of its start).
std::string TrackNameOf(const TrackRecord& track);
// The points in a track (breaks not counted).
size_t TrackPointCount(const TrackRecord& track);

// Writes the track to `path` in the format of its extension, replacing the file atomically;
// an error text, empty on success.
std::string WriteTrackFile(const TrackRecord& track, const std::string& path);
// Reads a ".trk" file as Kestra opens one; an error text ("Invalid format!" for a malformed
// file), empty on success.
std::string ReadTrackFile(const std::string& path, TrackRecord& out);

}  // namespace kestra
