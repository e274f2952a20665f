#pragma once
#include <map>
#include <string>

#include "navdb/text/LineFileReader.h"

namespace kestra {

class AirportDetails;

// The keyed-record files "*.UDB.TXT": whole airports (ARPT_BEGIN ... ARPT_END) with runways
// and frequencies, and navaids (NAVAID_BEGIN ... NAVAID_END), one "KEY=value" per line.
class UdbTextReader : public LineFileReader {
 public:
  using LineFileReader::LineFileReader;

 protected:
  void ProcessLine(std::string& errorOut, std::string_view line) override;
  void EndOfInput() override;

 private:
  using Fields = std::map<std::string, std::string, std::less<>>;

  // Builds a record still open when a new one begins, and says it had no end line.
  void CloseOpenRecord();
  void BuildAirport();
  void BuildNavaid();
  void ReadRunways(AirportDetails& details);
  void ReadFrequencies(AirportDetails& details);
  const std::string* Find(const std::string& key) const;

  bool inAirport_ = false;
  bool inNavaid_ = false;
  Fields fields_;
};

// "\n" (a backslash and n) of a remarks text becomes CR LF.
std::string ExpandRemarkEscapes(std::string_view text);

}  // namespace kestra
