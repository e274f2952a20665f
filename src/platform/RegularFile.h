#pragma once
#include <string>
#include <system_error>

namespace kestra {

// Every file Kestra reads or appends to is opened here, so that a FIFO, a device or a socket
// put in place of a data file is refused at once instead of blocking the program: the path is
// checked before it is opened, opened without waiting (O_NONBLOCK), and checked again on the
// open descriptor. A folder gives "Is a directory", anything else that is not a regular file
// NotRegularFileError().

// The reason for a path that is neither a regular file nor a folder: "Not a regular file".
std::error_code NotRegularFileError();

// A regular file opened for reading; -1 with the reason in `error` otherwise.
int OpenRegularFileForReading(const std::string& path, std::error_code& error);
// A regular file opened for appending (read and write), created with `mode` less the umask
// when missing; -1 with the reason in `error` otherwise.
int OpenRegularFileForAppending(const std::string& path, int mode, std::error_code& error);

// True when `path` is a regular file that can be opened for reading; else the reason in `error`.
bool CanReadRegularFile(const std::string& path, std::error_code& error);

}  // namespace kestra
