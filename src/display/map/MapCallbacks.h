#pragma once
#include <string>

namespace kestra {

// What the map engine asks of its view. Invalidate() is called from the engine's request
// thread: the view must only queue a repaint there.
class MapCallbacks {
 public:
  virtual ~MapCallbacks() = default;
  virtual void Invalidate() = 0;
  // A map click: code 1 a navaid label ("key|x|y"), 3 a runway-end label, 4 airspace info.
  virtual void Notify(int code, const std::string& text) = 0;
  // The feature mask "MapMask2".
  virtual int MapMask() const = 0;
};

}  // namespace kestra
