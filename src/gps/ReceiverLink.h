#pragma once
#include <string_view>

namespace kestra {

// What the fix state asks of the link supervision: the one-time receiver set-up after a GGA,
// and writing to the GPS port.
class ReceiverLink {
 public:
  virtual ~ReceiverLink() = default;
  // Main thread, inside ParseSentence, after the fields of a GGA are stored.
  virtual void AfterGgaStored() = 0;
  // Any thread (the "ASTRAL" answer comes from an I/O thread); must not wait for one.
  virtual void WriteToReceiver(std::string_view bytes) = 0;
};

}  // namespace kestra
