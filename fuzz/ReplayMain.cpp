// The fuzz targets without libFuzzer: runs LLVMFuzzerTestOneInput once on every file of the
// folders and files given, so that each target builds and runs over its seed corpus in the
// normal build and suite. A crash or an abort fails the run; so does finding no input at all.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> Inputs(const fs::path& path, std::error_code& error) {
  std::vector<fs::path> files;
  if (fs::is_directory(path, error)) {
    for (const auto& entry : fs::directory_iterator(path, error))
      if (entry.is_regular_file()) files.push_back(entry.path());
  } else if (fs::is_regular_file(path, error)) {
    files.push_back(path);
  }
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "Usage: %s CORPUS_FOLDER_OR_FILE...\n", argv[0]);
    return 2;
  }
  size_t count = 0;
  for (int i = 1; i < argc; ++i) {
    std::error_code error;
    for (const fs::path& file : Inputs(argv[i], error)) {
      std::ifstream in(file, std::ios::binary);
      std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      if (!in.eof() && in.fail()) {
        std::fprintf(stderr, "Cannot read %s\n", file.c_str());
        return 1;
      }
      LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
      ++count;
    }
    if (error) {
      std::fprintf(stderr, "Cannot read %s: %s\n", argv[i], error.message().c_str());
      return 1;
    }
  }
  if (count == 0) {
    std::fprintf(stderr, "No inputs found\n");
    return 1;
  }
  std::printf("%zu inputs ran\n", count);
  return 0;
}
