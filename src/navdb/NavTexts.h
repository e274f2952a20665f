#pragma once
#include <string>

#include "core/StringTable.h"

namespace kestra {

// Texts of the navigation database shown to the user, by their string-table number.
inline const std::string kText61231NoDatabases = LoadString(61231);
inline const std::string kText61369UserEntry = LoadString(61369);

// Error texts of the binary database files.
inline constexpr const char* kErrFileOpen = "File Open Error";
inline constexpr const char* kErrInvalidFormat = "Invalid Format";
inline constexpr const char* kErrIncorrectFormat = "Incorrect Format";
inline constexpr const char* kErrUpdate = "Incorrect Format...Update!";
inline constexpr const char* kErrCorrupted = "Corrupted file";

}  // namespace kestra
