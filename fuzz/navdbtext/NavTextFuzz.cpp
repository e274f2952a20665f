// Feeds arbitrary bytes to the text database readers as a file's chunks would arrive, into a
// real navigation database, then queries what was stored.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "navdb/AreaVisitor.h"
#include "navdb/NavDatabase.h"
#include "navdb/loading/DatabaseRecordTarget.h"
#include "navdb/loading/UserFixList.h"
#include "navdb/obstacles/ObstacleTextReader.h"
#include "navdb/text/Coordinate.h"
#include "navdb/text/NdbTextReader.h"
#include "navdb/text/UdbTextReader.h"

namespace {

// Keeps just the total length of the report text, enough to take in whatever the readers append.
class Report : public kestra::ReportOutput {
 public:
  void Append(std::string_view text) override { size += text.size(); }
  size_t size = 0;
};

class Visitor : public kestra::AreaVisitor {
 public:
  int Visit(const kestra::NavRecord& record, void*) override {
    sink += record.GetFreqText().size() + std::string_view(record.GetName()).size();
    return 0;
  }
  int VisitObstacle(const kestra::ObstacleRecord& obstacle, void*) override {
    sink += static_cast<size_t>(obstacle.TopFt());
    return 0;
  }
  size_t sink = 0;
};

template <typename Reader>
void Read(kestra::RecordTarget& target, std::string_view bytes, size_t chunk, Report& report) {
  Reader reader(target);
  reader.Begin(report);
  // The chunk is at least 1, so the loop moves on, and substr shortens the last piece: 10 bytes in
  // chunks of 4 arrive as 4, 4 and 2. Without bytes, End follows Begin directly.
  for (size_t at = 0; at < bytes.size(); at += chunk) reader.Feed(bytes.substr(at, chunk));
  reader.End();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const int which = data[0] % 4;
  // One byte picks the chunk, from 1 up to at most 256. A value of 0 gives single bytes, so every
  // longer line is split between Feed calls.
  const size_t chunk = 1 + data[1] % kestra::LineFileReader::kChunkSize;
  std::string_view bytes(reinterpret_cast<const char*>(data) + 2, size - 2);

  kestra::NavDatabase database;
  Report report;
  kestra::DatabaseRecordTarget target(database, report);
  switch (which) {
    case 0: Read<kestra::UdbTextReader>(target, bytes, chunk, report); break;
    case 1: Read<kestra::NdbTextReader>(target, bytes, chunk, report); break;
    case 2: Read<kestra::ObstacleTextReader>(target, bytes, chunk, report); break;
    // The fix list takes the records here, so the database stays empty and the queries below run
    // on no data.
    default: {
      kestra::UserFixList fixes;
      Read<kestra::NdbTextReader>(fixes, bytes, chunk, report);
      for (size_t i = 0; i < fixes.Count(); ++i) (void)fixes.CloneAt(i);
      (void)kestra::ReadCoordinateDegrees(bytes.substr(0, 64));
      break;
    }
  }

  Visitor visitor;
  database.SearchArea(kestra::AreaBox{-180, 180, -90, 90}, visitor, nullptr, true, 0);
  // These corners are in radians, unlike the degrees above: 1.6 and 3.2 lie just beyond a quarter
  // and a half turn, so the whole globe is inside.
  database.EnumerateObstacles(kestra::GeoPoint(1.6, -3.2), kestra::GeoPoint(-1.6, 3.2), visitor,
                              nullptr);
  for (const std::string& key : database.RecordKeys()) {
    if (const kestra::NavRecord* record = database.FindNav(key)) (void)record->Clone();
  }
  return 0;
}
