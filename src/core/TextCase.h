#pragma once
#include <string>
#include <string_view>

namespace kestra {

// Letter case of the ASCII letters only, whatever the process locale: identifiers, file
// names and sentence names are compared the same on every machine.
char AsciiUpper(char c);
char AsciiLower(char c);
std::string AsciiUpper(std::string_view text);
std::string AsciiLower(std::string_view text);

bool EqualsIgnoringCase(std::string_view a, std::string_view b);
bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix);
bool EndsWithIgnoringCase(std::string_view text, std::string_view suffix);

}  // namespace kestra
