#pragma once
#include <QImage>
#include <string>

namespace kestra {

// Writes the image as a PNG file, replaced atomically; false with "Cannot write PATH: reason"
// in `error` when it cannot be encoded or written.
bool WritePngFile(const QImage& image, const std::string& path, std::string& error);

}  // namespace kestra
