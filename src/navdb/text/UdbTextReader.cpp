/*
 * Collects the "KEY=value" lines of one record in fields_ and builds the record only when its end
 * line, or the begin line of another, arrives. ProcessLine steers this and clears fields_ at each
 * begin and end line, so no value leaks into the next record. BuildAirport and BuildNavaid look
 * values up by Find, so the order of keys in the file does not matter, and pass the result to
 * Target(). Because the checks run that late, their reports carry the number of the line that
 * triggered the build, not that of the faulty field.
 */
#include "navdb/text/UdbTextReader.h"

#include <cctype>
#include <type_traits>

#include "core/Numbers.h"
#include "core/TextCase.h"
#include "navdb/AirportDetails.h"
#include "navdb/AirportRecord.h"
#include "navdb/FixRecord.h"
#include "navdb/FrequencyTypes.h"
#include "navdb/NdbRecord.h"
#include "navdb/RunwayTexts.h"
#include "navdb/VorRecord.h"
#include "navdb/text/Coordinate.h"
#include "navdb/text/TextNumbers.h"

namespace kestra {
namespace {

// The factor of the files' metre values.
constexpr double kFileFeetPerMetre = 3.2808399;

// Identifiers up to this length fit a key behind its two-character prefix.
constexpr size_t kMaxIdentifier = kMaxKeyLength - 2;

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }

// Only the view shrinks; the result still points into the caller's text.
std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// Rounds to whole feet: 1000 m is 3280.8399 and gives 3281. The limits are applied first, so that
// the rounded value fits an int.
int MetresToFeet(int metres) {
  double feet = metres * kFileFeetPerMetre;
  if (feet >= 2147483647.0) return 2147483647;
  if (feet <= -2147483647.0) return -2147483647;
  return RoundHalfAway(feet);
}

// Only an exact "M" selects metres; a missing or different unit means feet.
bool IsMetres(const std::string* units) { return units && *units == "M"; }

// A number field of the file: `invalid` (the reader's own text) when it does not read as a
// number, the range's text when it is out of range; empty when `value` was set.
template <typename Number>
std::string NumberField(const char* invalid, std::string_view key, std::string_view text, const ValueRange& range,
                        Number& value) {
  double parsed = 0.0;
  if (!ReadWholeNumber(text, parsed)) return invalid;
  // The range is tested on the unrounded number, before it is narrowed to the target type. On
  // either error `value` is untouched, so the record keeps its default.
  if (!range.Contains(parsed)) return RangeText(key, range);
  value = static_cast<Number>(std::is_integral_v<Number> ? RoundHalfAway(parsed) : parsed);
  return {};
}

// An elevation field in feet, or in metres with units "M"; checked in feet.
std::string ElevationField(const char* invalid, std::string_view key, std::string_view text, bool metres,
                           int& feet) {
  // The limits are turned into metres instead of the value into feet, so that an error text names
  // the unit the file uses.
  const ValueRange range = metres ? ValueRange{ranges::kElevationFt.low / kFileFeetPerMetre,
                                               ranges::kElevationFt.high / kFileFeetPerMetre, "m"}
                                  : ranges::kElevationFt;
  int value = 0;
  std::string error = NumberField(invalid, key, text, range, value);
  // The metre value was already rounded to a whole number by NumberField: "100.4" becomes 100 m
  // and then 328 ft.
  if (error.empty()) feet = metres ? MetresToFeet(value) : value;
  return error;
}

// A position from its two fields; false (with the error reported) when either is bad.
std::string PositionFields(std::string_view latKey, const std::string& lat, std::string_view lonKey,
                           const std::string& lon, GeoPoint& position) {
  double latRad = 0.0, lonRad = 0.0;
  if (std::string error = ReadCoordinate(latKey, lat, ranges::kLatitude, latRad); !error.empty()) return error;
  if (std::string error = ReadCoordinate(lonKey, lon, ranges::kLongitude, lonRad); !error.empty()) return error;
  // Written only once both fields are good, so a caller never gets half a position.
  position = GeoPoint(latRad, lonRad);
  return {};
}

}  // namespace

std::string ExpandRemarkEscapes(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    // Only this exact pair is replaced. A backslash before any other character, or at the very
    // end, is copied as it stands.
    if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
      out += "\r\n";
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

// The pointer leads into fields_ and is valid only until the map is cleared or that entry
// replaced. The build methods finish with it before ProcessLine or CloseOpenRecord clears the map.
const std::string* UdbTextReader::Find(const std::string& key) const {
  auto it = fields_.find(key);
  return it == fields_.end() ? nullptr : &it->second;
}

void UdbTextReader::ProcessLine(std::string& errorOut, std::string_view line) {
  // A ';' starts a comment anywhere in the line, even inside a value, so "NAME=A;B" stores "A".
  // Cutting comes before trimming so that blanks in front of the ';' go too.
  size_t comment = line.find(';');
  if (comment != std::string_view::npos) line = line.substr(0, comment);
  line = Trim(line);
  if (line.empty()) return;

  if (line == "ARPT_BEGIN" || line == "NAVAID_BEGIN") {
    // Must come before the flags and fields are changed, as it builds the previous record from
    // them.
    CloseOpenRecord();
    inAirport_ = line == "ARPT_BEGIN";
    inNavaid_ = !inAirport_;
    fields_.clear();
    return;
  }
  if (line == "ARPT_END") {
    BuildAirport();
    inAirport_ = false;
    fields_.clear();
    return;
  }
  if (line == "NAVAID_END") {
    BuildNavaid();
    inNavaid_ = false;
    fields_.clear();
    return;
  }

  // The first '=' divides the line, so a value may contain further ones. Only the ends of the line
  // were trimmed: blanks next to the '=' remain part of the key or value.
  size_t equals = line.find('=');
  if (equals == std::string_view::npos) {
    errorOut = "'=' not found";
    return;
  }
  if (equals == 0) {
    errorOut = "No key value found.";
    return;
  }
  std::string_view value = line.substr(equals + 1);
  // Empty values are never stored, so to Find they look like missing keys. The calls of front() on
  // the PATTERN and UNITS texts rely on this.
  if (value.empty()) return;
  // When a key is repeated within a record, the last non-empty value wins.
  fields_.insert_or_assign(std::string(line.substr(0, equals)), std::string(value));
}

// The missing end line is reported as an error, yet the record is still built and may reach the
// target.
void UdbTextReader::CloseOpenRecord() {
  if (inAirport_) {
    BuildAirport();
    ReportError("Airport end-line not found");
  }
  if (inNavaid_) {
    BuildNavaid();
    ReportError("Navaid end-line not found");
  }
  inAirport_ = inNavaid_ = false;
  fields_.clear();
}

// Unlike a record cut off by a new begin line, one cut off by the end of the file is not built,
// since it may be incomplete; it is only reported.
void UdbTextReader::EndOfInput() {
  if (inAirport_ || inNavaid_) ReportError("File ended before record-end.");
  inAirport_ = inNavaid_ = false;
  fields_.clear();
}

// The identifier, name and both coordinates are required, and the first one missing ends the build
// with a single report. Variation, elevation, remarks, runways and frequencies are optional.
void UdbTextReader::BuildAirport() {
  const std::string* id = Find("ID");
  if (!id) return ReportError("ID field not found.");
  const std::string* name = Find("NAME");
  if (!name) return ReportError("NAME field not found.");
  const std::string* lat = Find("POSN.LAT");
  if (!lat) return ReportError("POSN.LAT field not found.");
  const std::string* lon = Find("POSN.LON");
  if (!lon) return ReportError("POSN.LON field not found.");

  auto airport = std::make_unique<AirportRecord>();
  // The prefix takes two characters of the key, which is why the limit is below kMaxKeyLength.
  if (id->size() > kMaxIdentifier || !airport->SetKey("a." + *id)) {
    return ReportError("ID field too long.");
  }
  airport->airportId = "SG_" + *id;
  airport->SetName(*name);
  if (std::string error = PositionFields("POSN.LAT", *lat, "POSN.LON", *lon, airport->position); !error.empty()) {
    return ReportError(error);
  }
  airport->flags = kAirportUserEntry;
  if (const std::string* info = Find("INFO")) airport->info = ExpandRemarkEscapes(*info);
  // A bad variation or elevation is left out with a warning; the airport is kept.
  if (const std::string* magVar = Find("MAG_VAR")) {
    if (std::string error = NumberField("Invalid MAG-VAR.", "MAG_VAR", *magVar, ranges::kMagneticVariation,
                                        airport->magVar);
        !error.empty())
      ReportWarning(error);
  }
  if (const std::string* elev = Find("ELEV")) {
    if (std::string error =
            ElevationField("Invalid ELEV.", "ELEV", *elev, IsMetres(Find("ELEV.UNITS")), airport->elevation);
        !error.empty())
      ReportWarning(error);
  }

  // The details are read before the airport is handed over, because the move gives the airport
  // away and its airportId is needed here. The runway and frequency errors are thus reported even
  // if the airport is then refused.
  auto details = std::make_unique<AirportDetails>();
  details->ident = *id;
  details->airportId = airport->airportId;
  ReadRunways(*details);
  ReadFrequencies(*details);

  // The details follow only a kept airport: a refused duplicate must not replace the
  // runways and frequencies of the airport that was kept.
  if (Target().AddNav(std::move(airport), false)) Target().AddAirportDetails(std::move(details));
}

void UdbTextReader::ReadRunways(AirportDetails& details) {
  // Runways are numbered from 1 without gaps: with RWY1 and RWY3 but no RWY2.LEN, the reading
  // stops after the first.
  for (int n = 1;; ++n) {
    const std::string prefix = "RWY" + std::to_string(n);
    const std::string* lengthText = Find(prefix + ".LEN");
    if (!lengthText) break;
    RunwayRecord runway;
    const bool metres = IsMetres(Find(prefix + ".UNITS"));
    // Lengths are checked in feet, whichever unit the file gives them in.
    auto inUnits = [metres](const ValueRange& feet) {
      return metres ? ValueRange{feet.low, feet.high / kFileFeetPerMetre, "m"} : feet;
    };
    int length = 0;
    if (std::string error = NumberField("Invalid RWY.LEN.", prefix + ".LEN", *lengthText,
                                        inUnits(ranges::kRunwayLengthFt), length);
        !error.empty()) {
      ReportError(error);
      // Only this runway is left out; the loop goes on with the next number.
      continue;
    }
    int width = 0;
    const std::string* widthText = Find(prefix + ".WIDTH");
    // The width is required, so a missing one gets the same text as an unreadable one.
    if (std::string error = widthText ? NumberField("Invalid RWY.WIDTH.", prefix + ".WIDTH", *widthText,
                                                    inUnits(ranges::kRunwayWidthFt), width)
                                      : "Invalid RWY.WIDTH.";
        !error.empty()) {
      ReportError(error);
      continue;
    }
    runway.length = metres ? MetresToFeet(length) : length;
    runway.width = metres ? MetresToFeet(width) : width;
    if (const std::string* surface = Find(prefix + ".SURFACE")) {
      runway.surface = static_cast<uint8_t>(SurfaceFromText(AsciiUpper(*surface).c_str()));
    }
    if (const std::string* info = Find(prefix + ".INFO")) runway.info = ExpandRemarkEscapes(*info);

    bool badPattern = false;
    bool badEnd = false;
    // The ends are read only when both have an identifier. Otherwise their keys are ignored and
    // the runway is kept with its length, width, surface and remarks alone.
    if (Find(prefix + ".LO.ID") && Find(prefix + ".HI.ID")) {
      for (bool high : {false, true}) {
        const std::string end = prefix + (high ? ".HI." : ".LO.");
        (high ? runway.highEndIdent : runway.lowEndIdent) = *Find(end + "ID");
        // A heading, threshold or elevation that is there must be a possible one; a bad one
        // is reported and leaves the runway out.
        std::string error;
        if (const std::string* heading = Find(end + "MAG_HDG")) {
          error = NumberField("Invalid MAG_HDG.", end + "MAG_HDG", *heading, ranges::kHeadingDeg,
                              high ? runway.highEndHeading : runway.lowEndHeading);
        }
        const std::string* lat = Find(end + "POSN.LAT");
        const std::string* lon = Find(end + "POSN.LON");
        // A latitude without its longitude, or the reverse, is passed over and the default
        // position stays. The tests for an empty error let only the first bad value of an end be
        // reported.
        if (lat && lon && error.empty()) {
          error = PositionFields(end + "POSN.LAT", *lat, end + "POSN.LON", *lon,
                                 high ? runway.highEndPos : runway.lowEndPos);
        }
        if (const std::string* elev = Find(end + "ELEV"); elev && error.empty()) {
          error = ElevationField("Invalid ELEV.", end + "ELEV", *elev, IsMetres(Find(end + "ELEV.UNITS")),
                                 high ? runway.highEndElev : runway.lowEndElev);
        }
        if (!error.empty()) {
          ReportError(error);
          badEnd = true;
        }
        // The pattern is checked even after a bad value at this end, so both problems show up in
        // one load.
        if (const std::string* pattern = Find(end + "PATTERN")) {
          char side = pattern->front();
          // Only the first letter counts. The high end uses the low end's bits shifted by eight: a
          // left pattern is 0x2 at the low end and 0x200 at the high end.
          if (side == 'L') {
            runway.flags |= high ? 0x200u : 0x2u;
          } else if (side == 'R') {
            runway.flags |= high ? 0x100u : 0x1u;
          } else {
            ReportError("Invalid PATTERN field.");
            badPattern = true;
          }
        }
      }
    }
    // One bad end or pattern drops the whole runway, not just that end.
    if (!badPattern && !badEnd) details.runways.push_back(std::move(runway));
  }
}

void UdbTextReader::ReadFrequencies(AirportDetails& details) {
  // Numbered like the runways: the first COMn without a TYPE ends the list, while an entry that
  // has a TYPE but no FREQ is merely skipped.
  for (int n = 1;; ++n) {
    const std::string prefix = "COM" + std::to_string(n);
    const std::string* typeText = Find(prefix + ".TYPE");
    if (!typeText) break;
    int type = FrequencyTypeFromShortName(typeText->c_str());
    // A type name that is not known is no error; all such entries share the one unknown type and
    // therefore one record below.
    if (type < 0) type = kFrequencyTypeUnknown;
    const std::string* freqText = Find(prefix + ".FREQ");
    if (!freqText) continue;
    const std::string* units = Find(prefix + ".UNITS");
    // Only the leading 'K' matters. The number is not converted but stored in the file's unit,
    // with a flag beside it, and is checked against the range of that unit.
    bool khz = units && units->front() == 'K';
    double freq = 0.0;
    if (std::string error = NumberField("Invalid COM.FREQ.", prefix + ".FREQ", *freqText,
                                        khz ? ranges::kComFrequencyKhz : ranges::kComFrequencyMhz, freq);
        !error.empty()) {
      ReportError(error);
      continue;
    }

    FrequencyRecord* same = nullptr;
    // Each type has one record with two places. Two entries of the same type, 118.1 and then
    // 119.3, give a single record with freq1 118.1 and freq2 119.3.
    for (FrequencyRecord& existing : details.frequencies) {
      if (existing.type == type) {
        same = &existing;
        break;
      }
    }
    if (!same) {
      FrequencyRecord record;
      record.type = type;
      record.freq1 = freq;
      record.freq1InKhz = khz;
      details.frequencies.push_back(std::move(record));
    } else if (same->freq1 == 0.0) {
      same->freq1 = freq;
      same->freq1InKhz = khz;
    } else if (same->freq2 == 0.0) {
      same->freq2 = freq;
      same->freq2InKhz = khz;
    }
    // A third frequency of one type has no place and is dropped.
  }
}

// A required field that is missing or bad ends the build with one report and nothing reaches the
// target; a bad USAGE only gives a warning.
void UdbTextReader::BuildNavaid() {
  const std::string* id = Find("ID");
  if (!id) return ReportError("ID field not found.");
  // The longest identifier accepted here has 11 characters.
  if (id->size() >= 12) return ReportError("ID field too long.");
  const std::string* name = Find("NAME");
  if (!name) return ReportError("NAME field not found.");
  const std::string* type = Find("TYPE");
  if (!type) return ReportError("TYPE field not found.");
  if (*type != "VOR" && *type != "NDB" && *type != "FIX") return ReportError("Invalid TYPE field.");
  const std::string* lat = Find("POSN.LAT");
  if (!lat) return ReportError("POSN.LAT field not found.");
  const std::string* lon = Find("POSN.LON");
  if (!lon) return ReportError("POSN.LON field not found.");

  // This is also the result when USAGE is missing or not recognised.
  uint8_t usage = kUsageLow;
  if (const std::string* usageText = Find("USAGE")) {
    if (*usageText == "LOW") {
      usage = kUsageLow;
    } else if (*usageText == "HIGH") {
      usage = kUsageHigh;
    } else if (*usageText == "BOTH") {
      usage = kUsageLow | kUsageHigh;
    } else if (*usageText == "TERM") {
      usage = kUsageTerminal;
    } else if (*usageText == "VRP") {
      usage = kUsageVrp;
    } else {
      ReportWarning("Invalid USAGE field.");
    }
  }

  double freq = 0.0;
  // A fix needs no frequency, and a FREQ given for one is not even checked.
  if (*type != "FIX") {
    const std::string* freqText = Find("FREQ");
    if (!freqText) return ReportError("FREQ field not found.");
    // Only three types got this far and FIX is excluded above, so whatever is not a VOR is an NDB.
    const ValueRange& band = *type == "VOR" ? ranges::kVorFrequencyMhz : ranges::kNdbFrequencyKhz;
    if (std::string error = NumberField("Invalid FREQ field.", "FREQ", *freqText, band, freq); !error.empty()) {
      return ReportError(error);
    }
  }
  GeoPoint position;
  if (std::string error = PositionFields("POSN.LAT", *lat, "POSN.LON", *lon, position); !error.empty()) {
    return ReportError(error);
  }

  std::unique_ptr<NavRecord> record;
  if (*type == "VOR") {
    auto vor = std::make_unique<VorRecord>();
    vor->usage = usage;
    vor->frequency = static_cast<float>(freq);
    record = std::move(vor);
    // The key goes through `record`, as `vor` is empty after the move.
    record->SetKey("v." + *id);
  } else if (*type == "NDB") {
    auto ndb = std::make_unique<NdbRecord>();
    ndb->usage = usage;
    ndb->frequency = static_cast<float>(freq);
    record = std::move(ndb);
    record->SetKey("n." + *id);
  } else {
    auto fix = std::make_unique<FixRecord>();
    fix->usage = usage;
    record = std::move(fix);
    record->SetKey("f." + *id);
  }
  record->SetName(*name);
  record->position = position;
  // The answer is not needed: a navaid has no details that depend on being kept.
  Target().AddNav(std::move(record), false);
}

}  // namespace kestra
