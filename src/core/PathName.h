#pragma once
#include <string>
#include <string_view>

namespace kestra {

// The file name of a path: everything after its last "/" (the whole text without one).
std::string BaseName(std::string_view path);

}  // namespace kestra
