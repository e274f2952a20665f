#pragma once
#include "navdb/text/NdbTextReader.h"

namespace kestra {

// Obstacle lists (".OBS"): lines of five fields as in the .NDB files: an unused name, the
// ground elevation and the height in feet, latitude and longitude.
class ObstacleTextReader : public NdbTextReader {
 public:
  using NdbTextReader::NdbTextReader;

 protected:
  void ProcessFields(std::string& errorOut, std::string_view* fields, int count) override;
};

}  // namespace kestra
