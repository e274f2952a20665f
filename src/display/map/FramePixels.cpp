#include "display/map/FramePixels.h"

#include <sys/mman.h>

#include <cstddef>
#include <cstdint>

namespace kestra {

namespace {
struct Mapping {
  void* address;
  size_t length;
};
void Unmap(void* info) {
  auto* m = static_cast<Mapping*>(info);
  munmap(m->address, m->length);
  delete m;
}
}  // namespace

QImage NewFramePixels(int width, int height) {
  if (width <= 0 || height <= 0) return QImage();
  // Rows of whole 32-bit words, as QImage keeps them and the page copy reads them.
  const qsizetype stride = (static_cast<qsizetype>(width) + 3) & ~qsizetype{3};
  const size_t length = static_cast<size_t>(stride) * static_cast<size_t>(height);
  void* address = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (address == MAP_FAILED) return QImage();
  madvise(address, length, MADV_HUGEPAGE);  // a hint: without it the frame just reads slower
  // Fresh anonymous memory reads as zero: the frame starts cleared.
  return QImage(static_cast<uchar*>(address), width, height, stride, QImage::Format_Grayscale8, Unmap,
                new Mapping{address, length});
}

}  // namespace kestra
