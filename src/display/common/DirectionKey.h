#pragma once

namespace kestra {

// The four direction keys as the pages take them.
enum DirectionKey : int { kKeyUp = 100, kKeyDown = 101, kKeyLeft = 102, kKeyRight = 103 };

}  // namespace kestra
