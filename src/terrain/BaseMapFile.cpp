/*
 * Picks the reader class for a map file from its name alone, and holds what both kinds share: the
 * paired handles on one path, the error title and the label reading.
 */
#include "terrain/BaseMapFile.h"

#include <cstring>

#include "core/PathName.h"
#include "terrain/HiMapFile.h"
#include "terrain/MapFile.h"
#include "terrain/MapFormat.h"

namespace kestra {

bool BaseMapFile::IsHiResName(const std::string& path) {
  static constexpr char kSuffix[] = ".hi.map";
  size_t n = sizeof kSuffix - 1;
  if (path.size() < n) return false;
  for (size_t i = 0; i < n; ++i) {
    char c = path[path.size() - n + i];
    // Folding only A to Z keeps the match independent of the locale: "X.Hi.MAP" matches, "x.map"
    // is already too short.
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    if (c != kSuffix[i]) return false;
  }
  return true;
}

std::unique_ptr<BaseMapFile> BaseMapFile::Open(const std::string& path, LoadReportSink& report,
                                               std::string& error) {
  if (IsHiResName(path)) {
    auto file = std::make_unique<HiMapFile>(path);
    if (!file->Open(report, error)) return nullptr;
    return file;
  }
  auto file = std::make_unique<MapFile>(path);
  if (!file->Open(report, error)) return nullptr;
  return file;
}

std::string BaseMapFile::Title() const {
  return BaseName(path_);
}

bool BaseMapFile::OpenHandles(std::string& error) {
  // Both handles open or neither: when the second fails, the first is closed too.
  if (!data_.Open(path_) || !labels_.Open(path_)) {
    data_.Close();
    labels_.Close();
    error = Titled("Open error");
    return false;
  }
  return true;
}

std::string BaseMapFile::ReadLabel(uint32_t offset) const {
  char text[mapformat::kMaxLabelLength];
  // A read cut short by the end of the file still gives a label, made of the bytes before a zero
  // byte or of everything read.
  int64_t n = labels_.ReadAt(offset, text, sizeof text);
  if (n <= 0) return {};
  size_t length = static_cast<size_t>(n);
  const void* end = std::memchr(text, 0, length);
  if (end) length = static_cast<size_t>(static_cast<const char*>(end) - text);
  return std::string(text, length);
}

}  // namespace kestra
