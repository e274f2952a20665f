#pragma once
#include <QImage>

namespace kestra {

// An 8-bit frame bitmap (palette indexes, all zero) in memory of its own: mapped in whole
// pages and offered to the kernel for huge pages, since turned pages read it across its rows
// and a large frame would otherwise miss the address cache on nearly every pixel. Null when
// the memory cannot be had.
QImage NewFramePixels(int width, int height);

}  // namespace kestra
