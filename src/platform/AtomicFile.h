#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <system_error>

namespace kestra {

// Replaces the file at `path` with `contents`: the bytes go to a temporary file in the same
// folder, are flushed to disk and then renamed over the old file, so a crash or a full disk
// leaves either the old file or the new one, never half of either. False when any step fails
// (the temporary file is removed again and the old file is untouched). A new file gets mode
// 0666 less the umask. A symbolic link is written through: its target is replaced and the link
// stays. Temporaries are named NAME.XXXXXX.kestra-tmp; those that a killed writer left in the
// folder are removed by the next write into that folder (and at start, see below).
bool WriteFileAtomically(const std::string& path, std::string_view contents);
// The same, with the system's reason in `error` when it fails (cleared on success).
bool WriteFileAtomically(const std::string& path, std::string_view contents, std::error_code& error);

// True for the name (without folder) of a temporary file of WriteFileAtomically.
bool IsAtomicWriteTemporary(std::string_view name);
// Removes the temporaries a killed writer left in `folder` (those of a live writer stay).
void RemoveStaleTemporaries(const std::string& folder);
// The file a path finally names when its last part is a symbolic link (or a chain of them,
// relative ones read from the link's folder); `path` itself otherwise. After too many links
// (a loop) the last link reached.
std::string FollowSymbolicLinks(const std::string& path);

// A temporary older than this whose writer holds no lock on it any more is left over.
inline constexpr int kStaleTemporarySeconds = 10;

// Files read whole (settings, plans, tracks, recordings, import tables) are far below this; a
// larger file is refused rather than exhausting memory.
inline constexpr int64_t kMaxWholeFileBytes = int64_t{256} << 20;

// Reads a whole regular file into `out`; false when it cannot be opened or read, or is larger
// than `maxBytes`.
bool ReadWholeFile(const std::string& path, std::string& out, int64_t maxBytes = kMaxWholeFileBytes);
// The same, with the system's reason in `error` ("File too large" past `maxBytes`).
bool ReadWholeFile(const std::string& path, std::string& out, std::error_code& error,
                   int64_t maxBytes = kMaxWholeFileBytes);

// The message of a failed file operation with the system's reason: FileErrorText("write",
// "/x/trip.fp", error) is "Cannot write /x/trip.fp: Permission denied".
std::string FileErrorText(std::string_view operation, const std::string& path, const std::error_code& error);

}  // namespace kestra
