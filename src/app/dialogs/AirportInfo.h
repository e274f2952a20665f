#pragma once
#include <memory>
#include <string>
#include <vector>

#include "navdb/AirportDetails.h"
#include "navdb/NavRecord.h"

namespace kestra {

class CKestraDoc;

// The texts of the airport information sheet's three pages. Line breaks are "\r\n", as the
// records give them.
namespace airport_info {

// "Overview": name, identifier, position, elevation and remarks of an airport (or of a
// simple site of the text databases).
struct Overview {
  std::string name;
  std::string ident;
  std::string latitude;   // "41° 04.02' N" (degree sign in Windows-1252), "N/A" without
  std::string longitude;
  std::string elevation;  // "439 ft msl", empty when unknown
  std::string info;
};
Overview OverviewOf(const NavRecord& airport);

// "Comm": every frequency in the details' order (empty without details).
std::string FrequencyText(const AirportDetails* details);

// "Runway": the runway ends as the list offers them, low end then high end of each runway.
std::vector<std::string> RunwayEnds(const AirportDetails* details);
struct RunwayEnd {
  std::string surface;
  std::string length;     // "6549 ft / 1996 mt", "???" when unknown
  std::string width;
  std::string elevation;  // "%d ft msl", or the airport's with "(Airport)", or "N/A"
  std::string info;
};
// The fields of list item `item` (runway item / 2, high end when odd).
RunwayEnd RunwayEndOf(const AirportDetails& details, size_t item, int airportElevation);

}  // namespace airport_info

// What the sheet shows for one airport, and the approach its Runway page can start.
class AirportInfo {
 public:
  // The airport of `key` ("a.KHPN") from the document; Valid() is false when there is none.
  AirportInfo(CKestraDoc& doc, const std::string& key);

  bool Valid() const { return record_ != nullptr; }
  const NavRecord& Record() const { return *record_; }
  const AirportDetails* Details() const { return details_.get(); }
  int Elevation() const;
  // In map edit mode the Runway page offers no "Goto".
  bool ApproachChoiceDisabled() const { return approachDisabled_; }
  // The runway end of the approach flown now to this airport, to show first; empty for none.
  const std::string& Preselected() const { return preselected_; }

  // "Goto" on a runway end: the approach to it. False when the end has no extension; then
  // `obsCourse` is the course to fly to the airport instead (the runway's heading, or its
  // number times ten), or -1 when neither is known.
  bool StartApproach(const std::string& endIdent, int& obsCourse);

 private:
  CKestraDoc& doc_;
  std::unique_ptr<NavRecord> record_;
  std::unique_ptr<AirportDetails> details_;
  bool approachDisabled_ = false;
  std::string preselected_;
};

}  // namespace kestra
