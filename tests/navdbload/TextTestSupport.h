/*
 * Test doubles for the two outputs of a text reader, records and report text, and a helper that
 * runs a reader over bytes in memory. The caller owns the target and inspects it afterwards; the
 * report text is the helper's return value.
 */
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "navdb/NavRecord.h"
#include "navdb/text/LineFileReader.h"
#include "navdb/text/RecordTarget.h"
#include "navdb/text/ReportOutput.h"

namespace kestra::test {

// Keeps what a reader hands over, in order.
class RecordingTarget : public RecordTarget {
 public:
  bool AddNav(std::unique_ptr<NavRecord> record, bool fromNdbFile) override {
    // Pushed together with the record, so fromNdb[i] belongs to records[i].
    fromNdb.push_back(fromNdbFile);
    records.push_back(std::move(record));
    return true;
  }
  void AddAirportDetails(std::unique_ptr<AirportDetails> d) override {
    details.push_back(std::move(d));
  }
  void AddNavIndexed(const ObstacleRecord& obstacle) override { obstacles.push_back(obstacle); }

  // Returns the first record with the key, or null; the target keeps ownership.
  const NavRecord* Find(const std::string& key) const {
    for (const auto& r : records) {
      if (key == r->GetKey()) return r.get();
    }
    return nullptr;
  }

  std::vector<std::unique_ptr<NavRecord>> records;
  std::vector<bool> fromNdb;
  std::vector<std::unique_ptr<AirportDetails>> details;
  std::vector<ObstacleRecord> obstacles;
};

class StringReport : public ReportOutput {
 public:
  void Append(std::string_view t) override { text.append(t); }
  std::string text;
};

// Runs a reader over bytes cut into the reader's chunk size, as a file would be.
template <typename Reader>
std::string ReadBytes(RecordTarget& target, const std::string& bytes,
                      size_t chunk = LineFileReader::kChunkSize) {
  Reader reader(target);
  StringReport report;
  reader.Begin(report);
  // The chunk must be above 0, or the loop would not advance.
  for (size_t at = 0; at < bytes.size(); at += chunk) {
    reader.Feed(std::string_view(bytes).substr(at, chunk));
  }
  reader.End();
  return report.text;
}

}  // namespace kestra::test
