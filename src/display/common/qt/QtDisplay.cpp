/*
 * Turns font descriptions and engine texts into their Qt forms, and Qt texts back into engine
 * bytes. Both text directions try Windows-1252 first and fall back to Latin-1 when Qt offers no
 * converter for it.
 */
#include "display/common/qt/QtDisplay.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace kestra {

QFont MakeFont(const FontDescription& description) {
  QFont font(QString::fromStdString(description.face));
  font.setStyleHint(QFont::SansSerif);
  font.setWeight(description.weight >= 700 ? QFont::Bold : QFont::Normal);
  // Qt does not accept a pixel size of zero or less, so the height is raised to 1.
  font.setPixelSize(std::max(1, description.cellHeightPx));
  return font;
}

QString FromEngine(const std::string& text) {
  QStringDecoder decoder("windows-1252");
  if (!decoder.isValid()) return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
  return decoder.decode(QByteArrayView(text.data(), static_cast<qsizetype>(text.size())));
}

std::string ToEngine(const QString& text) {
  QStringEncoder encoder("windows-1252");
  QByteArray bytes = encoder.isValid() ? QByteArray(encoder.encode(text)) : text.toLatin1();
  return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

}  // namespace kestra
