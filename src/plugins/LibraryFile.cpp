#include "plugins/LibraryFile.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/Folders.h"
#include "platform/RegularFile.h"

namespace kestra {

namespace {

namespace fs = std::filesystem;

bool Inside(const fs::path& file, const fs::path& folder) {
  const std::string f = file.string(), d = WithTrailingSlash(folder.string());
  return f.size() > d.size() && f.compare(0, d.size(), d) == 0;
}

}  // namespace

LibraryFile LibraryFile::Open(const std::string& folder, const std::string& fileName) {
  LibraryFile file;
  // A name with a slash would reach outside the folder.
  if (fileName.empty() || fileName.find('/') != std::string::npos) {
    file.problem = "invalid plug-in name";
    return file;
  }
  file.path = WithTrailingSlash(folder) + "lib" + fileName + ".so";
  struct stat st {};
  if (::lstat(file.path.c_str(), &st) != 0) {
    file.missing = errno == ENOENT;
    file.problem = file.path + ": " + std::strerror(errno);
    return file;
  }
  std::error_code error;
  fs::path real = file.path;
  if (S_ISLNK(st.st_mode)) {
    // A link may name another file of the program's folder (a versioned name), nothing else:
    // a file elsewhere is not the program's own.
    real = fs::canonical(file.path, error);
    if (error) {
      file.problem = file.path + " is a link to a file that is not there";
      return file;
    }
    const fs::path home = fs::canonical(folder, error);
    if (error || !Inside(real, home)) {
      file.problem = file.path + " is a link to " + real.string() + ", outside the program's folder";
      return file;
    }
  }
  struct stat dir {};
  if (::stat(real.parent_path().c_str(), &dir) == 0 && (dir.st_mode & S_IWOTH) != 0) {
    file.problem = file.path + " is in a folder every user can write to";
    return file;
  }
  // Not a FIFO, device or socket: the loader would wait on some of them forever.
  UniqueFd fd(OpenRegularFileForReading(real.string(), error));
  if (!fd.Valid()) {
    file.problem = file.path + ": " + error.message();
    return file;
  }
  if (::fstat(fd.Get(), &st) != 0) {
    file.problem = file.path + ": " + std::strerror(errno);
    return file;
  }
  // Code that others could have replaced is not run.
  if ((st.st_mode & S_IWOTH) != 0) {
    file.problem = file.path + " is writable by every user";
    return file;
  }
  if ((st.st_mode & S_IWGRP) != 0) {
    file.problem = file.path + " is writable by its group";
    return file;
  }
  file.fd = std::move(fd);
  return file;
}

}  // namespace kestra
