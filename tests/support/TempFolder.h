/*
 * Gives a test its own folder on disk for as long as the object lives, with helpers that create
 * and read files inside it by relative name. Paths handed out no longer lead anywhere once the
 * object is destroyed.
 */
#pragma once
#include <filesystem>
#include <fstream>
#include <string>

#include <stdlib.h>

namespace kestra::test {

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kestra-test-XXXXXX").string();
    // mkdtemp replaces the X's in the buffer it is given, so afterwards pattern holds the real
    // name.
    path_ = ::mkdtemp(pattern.data()) ? pattern : std::string();
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  // The folder, ending in "/".
  std::string Path() const { return path_ + "/"; }
  std::string File(const std::string& name) const { return Path() + name; }

  std::string Write(const std::string& name, const std::string& bytes) const {
    std::filesystem::path full = File(name);
    std::filesystem::create_directories(full.parent_path());
    // The unnamed stream closes at the end of this statement, so the bytes are written out before
    // the path is returned.
    std::ofstream(full, std::ios::binary) << bytes;
    return full.string();
  }

  std::string Read(const std::string& name) const {
    std::ifstream in(File(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  std::string MakeFolder(const std::string& name) const {
    std::filesystem::create_directories(File(name));
    return File(name) + "/";
  }

 private:
  std::string path_;
};

}  // namespace kestra::test
