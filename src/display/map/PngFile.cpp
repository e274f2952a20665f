/*
 * Encodes the image to PNG in memory first and hands only the finished bytes to the atomic writer,
 * so an image that is null or cannot be encoded leaves the file at `path` untouched.
 */
#include "display/map/PngFile.h"

#include <QBuffer>
#include <QByteArray>

#include "platform/AtomicFile.h"

namespace kestra {

bool WritePngFile(const QImage& image, const std::string& path, std::string& error) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (image.isNull() || !image.save(&buffer, "PNG")) {
    error = FileErrorText("write", path, std::make_error_code(std::errc::invalid_argument));
    return false;
  }
  std::error_code why;
  if (WriteFileAtomically(path, std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())), why))
    return true;
  error = FileErrorText("write", path, why);
  return false;
}

}  // namespace kestra
