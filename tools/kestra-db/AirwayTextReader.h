/*
 * Splits airway files into pairs of an airway's name and its fixes joined by single spaces.
 * LoadFile of the base class drives the reading, and the pairs gather in a public list that the
 * caller takes afterwards.
 */
#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "navdb/text/LineFileReader.h"

namespace kestra {

// Airway files: "NAME FIX FIX ..." per airway section, blanks between, ';' starts a comment.
class AirwayTextReader : public LineFileReader {
 public:
  using LineFileReader::LineFileReader;
  std::vector<std::pair<std::string, std::string>> airways;

 protected:
  void ProcessLine(std::string& errorOut, std::string_view line) override {
    // Without a ';' find returns npos, and substr then keeps the whole line.
    line = line.substr(0, line.find(';'));
    std::vector<std::string_view> words;
    size_t at = 0;
    while (at < line.size()) {
      size_t start = line.find_first_not_of(" \t", at);
      if (start == std::string_view::npos) break;
      size_t end = line.find_first_of(" \t", start);
      if (end == std::string_view::npos) end = line.size();
      words.push_back(line.substr(start, end - start));
      at = end;
    }
    // Blank and comment-only lines end here, before the word count could report them.
    if (words.empty()) return;
    if (words.size() < 3) {
      errorOut = "Airway needs a name and two fixes or more.";
      return;
    }
    std::string route;
    for (size_t i = 1; i < words.size(); ++i) {
      if (i > 1) route += ' ';
      route += words[i];
    }
    airways.emplace_back(std::string(words[0]), route);
  }
};

}  // namespace kestra
