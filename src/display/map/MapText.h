#pragma once
#include <QString>
#include <string_view>

namespace kestra {

// Engine texts (record identifiers, base-map names) are Windows-1252 bytes; the map draws them
// as Unicode.
QString MapText(std::string_view bytes);

}  // namespace kestra
