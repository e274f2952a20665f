#pragma once
#include <cstdio>
#include <string>
#include <string_view>

#include "core/Geodesy.h"

namespace kestra {

// The degree sign of engine text: byte 0xB0 of Windows-1252.
inline constexpr char kDegreeSign = '\xB0';

// "48\xB0 07.04' N" for a latitude (or a longitude with latitude = false); "N/A" for an
// empty point. Minutes are not carried into degrees: 59.996' shows as 60.00.
std::string FormatDegMin(const GeoPoint& p, bool latitude);
// "lat lon" in decimal degrees, "%lf %lf".
std::string FormatDecimal(const GeoPoint& p);
// Two decimal-degree numbers to radians; an empty point when fewer than two are read or
// they lie outside -90..90 and -180..180.
GeoPoint ParseDecimal(std::string_view text);

// Copies `src` into `dst` and returns its length.
size_t CopyString(std::string_view src, std::string& dst);
// Writes the characters of `text`, without terminator, to an open file; false on an error.
bool WriteText(std::FILE* file, std::string_view text);

}  // namespace kestra
