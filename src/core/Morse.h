#pragma once
#include <string_view>

namespace kestra {

// International Morse code of a letter ("." and "-"), lower case folded; empty for anything
// that is not a letter A-Z.
std::string_view MorseForLetter(char letter);

}  // namespace kestra
