#pragma once

namespace kestra {

class SerialChannel;

// Receives the lines of a serial channel, on the channel's I/O thread.
class ISerialListener {
 public:
  virtual ~ISerialListener() = default;
  // `text` is the zero-terminated line without its "\r\n"; `length` is 1 to 159.
  virtual void OnLine(SerialChannel& channel, const char* text, int length) = 0;
};

}  // namespace kestra
