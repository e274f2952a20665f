/*
 * Looks a letter up in a constant table ordered from A to Z.
 */
#include "core/Morse.h"

#include <array>

namespace kestra {

std::string_view MorseForLetter(char letter) {
  static constexpr std::array<std::string_view, 26> kCodes = {
      ".-",   "-...", "-.-.", "-..",  ".",   "..-.", "--.",  "....", "..",
      ".---", "-.-",  ".-..", "--",   "-.",  "---",  ".--.", "--.-", ".-.",
      "...",  "-",    "..-",  "...-", ".--", "-..-", "-.--", "--.."};
  if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
  // This range check keeps the table index within 0 to 25; the returned view points at static text
  // and stays valid.
  if (letter < 'A' || letter > 'Z') return {};
  return kCodes[static_cast<size_t>(letter - 'A')];
}

}  // namespace kestra
