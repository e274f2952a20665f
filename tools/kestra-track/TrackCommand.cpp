/*
 * Checks the whole command line before touching a file, then reads the log once into a TrackRecord
 * and writes that same record to each output in turn. Results go to `out` and problems to `err`;
 * the returned number is the process exit code.
 */
#include "TrackCommand.h"

#include "exchange/TrackFormats.h"

namespace kestra::tools {

namespace {

constexpr const char* kUsage =
    "usage: kestra-track TRACK.trk OUT.gpx|OUT.kml...\n"
    "Writes a track log as Kestra saves it (Options > Flight Track > Save As..., kestra-fly\n"
    "--track-out) for other programs: as GPX 1.1 (a track segment per part of the log, every\n"
    "point with its time in UTC, position and altitude) or as KML for Google Earth (a line per\n"
    "part at the logged altitudes), chosen by each OUT's extension. The points are those of the\n"
    "log, nothing added. Exit codes: 0 written, 1 a file could not be read or written, 2 wrong\n"
    "arguments.\n";

}  // namespace

int RunKestraTrack(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  // Runs ahead of the other checks, so help wins even among otherwise wrong arguments.
  for (const std::string& arg : args) {
    if (arg == "--help" || arg == "-h") {
      out << kUsage;
      return 0;
    }
  }
  auto usage = [&](const std::string& problem) {
    err << "kestra-track: " << problem << "\n" << kUsage;
    return 2;
  };
  if (args.size() < 2) return usage("give a track file and at least one file to write");
  // A lone "-" passes as a file name because of the size test.
  for (const std::string& arg : args)
    if (arg.size() > 1 && arg[0] == '-') return usage("unknown option " + arg);
  for (size_t i = 1; i < args.size(); ++i)
    if (!TrackFormatOf(args[i])) return usage(args[i] + ": the file to write must end in .gpx or .kml");

  TrackRecord track;
  if (std::string error = ReadTrackFile(args[0], track); !error.empty()) {
    err << "kestra-track: " << error << "\n";
    return 1;
  }
  size_t segments = 0;
  bool inSegment = false;
  // An empty entry is a gap: point, point, gap, gap, point counts 2 segments, since only a point
  // outside a segment opens one.
  for (const auto& entry : track.entries) {
    if (entry && !inSegment) ++segments;
    inSegment = entry.has_value();
  }
  // The first failure ends the run; outputs already written stay in place.
  for (size_t i = 1; i < args.size(); ++i) {
    if (std::string error = WriteTrackFile(track, args[i]); !error.empty()) {
      err << "kestra-track: " << error << "\n";
      return 1;
    }
    out << args[i] << ": " << TrackPointCount(track) << " points in " << segments
        << (segments == 1 ? " segment\n" : " segments\n");
  }
  return 0;
}

}  // namespace kestra::tools
