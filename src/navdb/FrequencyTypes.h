#pragma once

namespace kestra {

// The 49 frequency types of airport frequencies; index 48 is "UNK".
inline constexpr int kFrequencyTypeCount = 49;
inline constexpr int kFrequencyTypeUnknown = 48;

// Short name ("TWR") and long name ("TOWER") of a type; empty for an index out of range.
const char* FrequencyShortName(int type);
const char* FrequencyLongName(int type);
// The index whose short name equals the text exactly, or -1.
int FrequencyTypeFromShortName(const char* shortName);

}  // namespace kestra
