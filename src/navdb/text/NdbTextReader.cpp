/*
 * Cuts one line into fields and lets the number of fields alone decide what it is: eight make a
 * navaid or fix, ten a simple airport. ProcessLine splits, ProcessFields picks the form, and
 * ReadNavaid or ReadAirport fills a record and gives it to Target() as its last step. A bad field
 * therefore ends the line with an error text before the target sees anything, while a key that
 * does not fit ends it without any text. Nothing is remembered from one line to the next.
 */
#include "navdb/text/NdbTextReader.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "core/TextCase.h"
#include "navdb/ElevatedSiteRecord.h"
#include "navdb/FixRecord.h"
#include "navdb/NdbRecord.h"
#include "navdb/VorRecord.h"
#include "navdb/text/Coordinate.h"
#include "navdb/text/TextNumbers.h"

namespace kestra {
namespace {

// Latitude and longitude fields; an error text when either is not a place on the earth.
std::string PositionOf(std::string_view lat, std::string_view lon, GeoPoint& position) {
  double latRad = 0.0, lonRad = 0.0;
  if (std::string error = ReadCoordinate("Latitude", lat, ranges::kLatitude, latRad); !error.empty()) return error;
  if (std::string error = ReadCoordinate("Longitude", lon, ranges::kLongitude, lonRad); !error.empty()) return error;
  position = GeoPoint(latRad, lonRad);
  return {};
}

// A navaid's frequency field: empty (or 0) for none, else a number in the navaid's band.
std::string FrequencyOf(std::string_view text, const ValueRange& band, float& frequency) {
  double value = 0.0;
  // Zero is accepted before the band is looked at, so it means "no frequency" whatever the band's
  // lower limit is. `frequency` is not written then and keeps the record's own default.
  if (text.empty() || (ReadWholeNumber(text, value) && value == 0.0)) return {};
  if (std::string error = ReadValue("Frequency", text, band, value); !error.empty()) return error;
  frequency = static_cast<float>(value);
  return {};
}

// Gives the record its key; false (record to be dropped silently) when it does not fit.
bool Keyed(NavRecord& record, const char* prefix, std::string_view field) {
  return record.SetKey(std::string(prefix) + NdbIdentifier(field));
}

// "13W" is 13 (west positive), "5E" is -5; anything else is unknown.
float MagneticVariation(std::string_view text) {
  // For "13W" the number ends at index 2, so "13" is parsed and text[2] is the letter. A bare "13"
  // has no letter left and counts as unknown, and so does "-5E", because the direction may come
  // only from the letter. The letter must be upper case and follow the digits directly.
  size_t end = TextNumberEnd(text, true);
  int degrees = 0;
  if (end == std::string_view::npos || end >= text.size() ||
      !TryParseTextInt(text.substr(0, end), degrees) || degrees < 0 || degrees > 89) {
    return static_cast<float>(kNoAngle);
  }
  if (text[end] == 'E') return static_cast<float>(-degrees);
  if (text[end] == 'W') return static_cast<float>(degrees);
  return static_cast<float>(kNoAngle);
}

}  // namespace

std::string NdbIdentifier(std::string_view field) {
  std::string id(field);
  // For example "ab c'd" becomes "AB-C-D"; the length stays the same.
  for (char& c : id) c = (c == ' ' || c == '\'') ? '-' : AsciiUpper(c);
  return id;
}

void NdbTextReader::ProcessLine(std::string& errorOut, std::string_view line) {
  // Only a ';' in the first column makes a comment here; further on it is ordinary field text.
  if (line.empty() || line.front() == ';') return;
  // '!' separates like a TAB.
  std::string_view fields[kMaxFields];
  int count = 0;
  size_t start = 0;
  // The index runs one step past the last character so that the last field is closed by the same
  // code as the others. A separator at the end of the line thus yields one more, empty field,
  // which matters because the count selects the record form.
  for (size_t i = 0;; ++i) {
    if (i < line.size() && line[i] != '\t' && line[i] != '!') continue;
    std::string_view field = line.substr(start, i - start);
    if (field == "X" || field == "x") field = {};
    // Fields beyond the array are counted but not stored, so a long line can neither overrun it
    // nor pass for a shorter, valid one.
    if (count < kMaxFields) fields[count] = field;
    ++count;
    if (i >= line.size()) break;
    start = i + 1;
  }
  ProcessFields(errorOut, fields, std::min(count, kMaxFields + 1));
}

void NdbTextReader::ProcessFields(std::string& errorOut, std::string_view* fields, int count) {
  if (count == 8) {
    ReadNavaid(errorOut, fields);
  } else if (count == 10) {
    ReadAirport(errorOut, fields);
  } else {
    errorOut = "Invalid number of fields.";
  }
}

void NdbTextReader::ReadNavaid(std::string& errorOut, std::string_view* fields) {
  std::string type(fields[3]);
  for (char& c : type) c = AsciiLower(c);
  std::string_view name = fields[1];
  std::string_view freq = fields[7];
  GeoPoint position;
  std::unique_ptr<NavRecord> record;
  // The type is matched as a part of the text, in this order, so a type holding both "ndb" and
  // "vor" becomes an NDB.
  if (type.find("ndb") != std::string::npos) {
    auto ndb = std::make_unique<NdbRecord>();
    ndb->usage = kUsageLow;
    ndb->SetName(name);
    if (errorOut = FrequencyOf(freq, ranges::kNdbFrequencyKhz, ndb->frequency); !errorOut.empty()) return;
    // The key is tried before the position is read: a line whose identifier does not fit is
    // dropped silently even if its coordinates are bad as well.
    if (!Keyed(*ndb, "n.", fields[0])) return;
    record = std::move(ndb);
  } else if (type.find("vor") != std::string::npos) {
    auto vor = std::make_unique<VorRecord>();
    vor->usage = kUsageLow;
    vor->SetName(name);
    if (errorOut = FrequencyOf(freq, ranges::kVorFrequencyMhz, vor->frequency); !errorOut.empty()) return;
    if (!Keyed(*vor, "v.", fields[0])) return;
    record = std::move(vor);
  } else if (type.find("vrp") != std::string::npos || type.find("fix") != std::string::npos) {
    auto fix = std::make_unique<FixRecord>();
    // A line of type "fix" also becomes a VRP when its third field is exactly "VRP" in upper case.
    bool vrp = type.find("vrp") != std::string::npos || fields[2] == "VRP";
    fix->usage = vrp ? kUsageVrp : kUsageLow;
    if (!name.empty()) fix->SetName(name);
    if (!Keyed(*fix, "f.", fields[0])) return;
    record = std::move(fix);
  } else {
    errorOut = "Invalid type '" + std::string(fields[3]) + "'.";
    return;
  }
  if (errorOut = PositionOf(fields[4], fields[5], position); !errorOut.empty()) return;
  record->position = position;
  Target().AddNav(std::move(record), true);
}

void NdbTextReader::ReadAirport(std::string& errorOut, std::string_view* fields) {
  auto site = std::make_unique<ElevatedSiteRecord>();
  site->SetName(fields[1]);
  if (errorOut = PositionOf(fields[4], fields[5], site->position); !errorOut.empty()) return;
  if (!fields[6].empty()) {
    int elevation = 0;
    if (errorOut = ReadValue("Elevation", fields[6], ranges::kElevationFt, elevation); !errorOut.empty()) return;
    site->elevation = elevation;
  }
  // An unreadable variation is no error; the airport is kept with kNoAngle.
  site->magVar = MagneticVariation(fields[7]);
  if (!Keyed(*site, "a.", fields[0])) return;
  Target().AddNav(std::move(site), true);
}

}  // namespace kestra
