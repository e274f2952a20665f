#pragma once

namespace kestra {

// Texts of the navigation database shown to the user, by their string-table number.
inline constexpr const char* kText61231NoDatabases = "No Kestra database(s) found in";
inline constexpr const char* kText61369UserEntry = "WARNING: User database entry.";

// Error texts of the binary database files.
inline constexpr const char* kErrFileOpen = "File Open Error";
inline constexpr const char* kErrInvalidFormat = "Invalid Format";
inline constexpr const char* kErrIncorrectFormat = "Incorrect Format";
inline constexpr const char* kErrUpdate = "Incorrect Format...Update!";
inline constexpr const char* kErrCorrupted = "Corrupted file";

}  // namespace kestra
