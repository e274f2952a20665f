#pragma once
#include <QColor>
#include <QFont>
#include <QString>
#include <string>

#include "display/common/ColorTable.h"
#include "display/common/DisplayFonts.h"
#include "display/common/RgbColor.h"

namespace kestra {

// The few conversions between the display model and Qt.
inline QColor ToQColor(RgbColor c) { return QColor(c.red, c.green, c.blue); }
inline QColor SchemeColor(const ColorTable& table, const std::string& key) {
  return ToQColor(table.GetSchemeColor(key));
}
// A display font: bold, the face of "SysFont" (fontconfig finds a metric twin for a missing
// face), with the cell height in pixels.
QFont MakeFont(const FontDescription& description);
// Engine texts are Windows-1252 bytes.
QString FromEngine(const std::string& text);
std::string ToEngine(const QString& text);

}  // namespace kestra
