/*
 * Keeps the opened map files in load order and serves a frame in two steps: SelectFiles gathers
 * the files touching the area with the limits for drawing it, then DrawClass reads one feature
 * class from the files of one pass. A file's position in the vector is also the upper part of its
 * label identifiers, which ReadLabel takes apart again. A selection holds plain pointers to files
 * the set owns, so it must not be used after Release.
 */
#include "terrain/BaseMapSet.h"

#include "core/DataFolders.h"
#include "core/FileFinder.h"
#include "core/PathName.h"
#include "terrain/MapDetail.h"
#include "terrain/MapFormat.h"

namespace kestra {

std::string BaseMapSet::Load(const std::string& searchPath, MapProgressSink* progress, LoadReportSink& report) {
  std::vector<std::string> paths;
  for (const char* pattern : {"*.hi.map", "*.map"}) {
    FileFinder finder(searchPath, pattern);
    std::string path;
    while (finder.Next(path, true)) {
      // "*.map" also matches the high-resolution files already taken.
      if (std::string(pattern) == "*.map" && BaseMapFile::IsHiResName(path)) continue;
      paths.push_back(path);
    }
  }
  int loaded = 0;
  std::string errors;
  for (size_t i = 0; i < paths.size(); ++i) {
    std::string name = BaseName(paths[i]);
    // The count passed is of files already handled, starting at 0. A stop here keeps the files
    // added so far and still returns the summary.
    if (progress && !progress->Progress("Map file " + name, static_cast<int>(i), static_cast<int>(paths.size()))) {
      break;
    }
    report.Append(paths[i] + "\r\n");
    std::string error;
    if (Add(paths[i], report, error)) {
      ++loaded;
    } else {
      report.Append("\t" + error + "\r\n");
      errors += "\n" + error;
    }
  }
  // Each error was added with a line break in front, so the first character is dropped: "\na\nb"
  // becomes "a\nb".
  return "Map-files Loaded: " + std::to_string(loaded) + "\n" + (errors.empty() ? "" : errors.substr(1));
}

std::string BaseMapSet::Load(MapProgressSink* progress, LoadReportSink& report) {
  return Load(DataSearchPath(), progress, report);
}

bool BaseMapSet::Add(const std::string& path, LoadReportSink& report, std::string& error) {
  // Label identifiers keep the file's place in seven bits.
  if (files_.size() >= (1u << (32 - mapformat::kLabelFileShift))) {
    error = BaseName(path) + ": Too many map files";
    return false;
  }
  std::unique_ptr<BaseMapFile> file = BaseMapFile::Open(path, report, error);
  if (!file) return false;
  // Taken before the push, the size is the file's own position; a file that fails to open uses up
  // no place.
  file->SetIndex(static_cast<uint32_t>(files_.size()));
  files_.push_back(std::move(file));
  return true;
}

BaseMapSelection BaseMapSet::SelectFiles(const MapArea& area, double pixelsPerNm) {
  BaseMapSelection selection;
  selection.area = area;
  selection.smallArea = IsSmallArea(area);
  selection.detailThreshold = mapdetail::DetailThreshold(pixelsPerNm, area.MidLatitude());
  for (auto& file : files_) {
    // One call does two jobs: it raises the running maximum and tells whether the file belongs in
    // the selection, so it must run for both kinds of file.
    if (file->RaiseMaxElevation(area, selection.maxElevation)) {
      selection.passes[file->IsHiRes() ? 1 : 0].push_back(file.get());
    }
  }
  return selection;
}

bool BaseMapSet::HasFiles(const BaseMapSelection& selection, int pass) {
  return pass >= 0 && pass < 2 && !selection.passes[pass].empty();
}

void BaseMapSet::DrawClass(const BaseMapSelection& selection, int pass, int featureClass, MapFeatureSink& sink,
                           int labelFlags) {
  if (!HasFiles(selection, pass)) return;
  SheetQuery query{selection.area, selection.detailThreshold, selection.smallArea};
  for (BaseMapFile* file : selection.passes[pass]) {
    if (sink.Cancelled()) return;
    file->ReadClass(featureClass, query, sink);
    if (featureClass == mapformat::kPopulatedClass && labelFlags != 0) file->ReadPoints(labelFlags, selection.area, sink);
  }
}

std::string BaseMapSet::ReadLabel(uint32_t identifier) const {
  // With seven bits for the place and 25 for the offset, 0x06000010 means file 3, offset 0x10.
  size_t index = identifier >> mapformat::kLabelFileShift;
  if (index >= files_.size()) return {};
  return files_[index]->ReadLabel(identifier & mapformat::kLabelOffsetMask);
}

}  // namespace kestra
