#pragma once
#include <atomic>
#include <cstring>

#include "gps/ISerialListener.h"

namespace kestra {

// The listener of the attitude module's channel. Attitude lines ("$RPY") always go on to the
// fix state, which hands them to the module; the receiver's sentences only when the receiver
// is wired through the module ("ViaGyro"), so a module that also relays GPS data does not
// feed a second receiver into the fix while the pilot's receiver is on its own port.
class ModuleLineFilter final : public ISerialListener {
 public:
  explicit ModuleLineFilter(ISerialListener& next) : next_(next) {}

  // Set on the main thread; read by the channel's I/O thread.
  void SetPassReceiver(bool pass) { passReceiver_.store(pass); }
  bool PassReceiver() const { return passReceiver_.load(); }

  static bool IsAttitudeLine(const char* text, int length) {
    return length >= 4 && std::strncmp(text, "$RPY", 4) == 0 && (length == 4 || text[4] == ',' || text[4] == '\r');
  }

  void OnLine(SerialChannel& channel, const char* text, int length) override {
    if (!text || length <= 0) return;
    if (passReceiver_.load() || IsAttitudeLine(text, length)) next_.OnLine(channel, text, length);
  }

 private:
  ISerialListener& next_;
  std::atomic<bool> passReceiver_{false};
};

}  // namespace kestra
