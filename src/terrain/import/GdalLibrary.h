#pragma once
#include <string>

namespace kestra {

// Registers GDAL's drivers once per process and keeps its messages off the terminal; the
// importers report problems themselves.
void UseGdal();
// The last message GDAL gave, or "" (for error texts).
std::string GdalMessage();

}  // namespace kestra
