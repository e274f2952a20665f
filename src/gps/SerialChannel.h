#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "gps/LineAssembler.h"
#include "gps/PortName.h"
#include "gps/ReadFailureCount.h"
#include "platform/Clock.h"
#include "platform/Event.h"
#include "platform/Mutex.h"
#include "platform/SerialDevice.h"

namespace kestra {

class ISerialListener;
class PortEndpoint;
class SettingsStore;
class TrafficFeed;

// One serial port: opened from a setting string "COM%d:,%d,N,8,1", read and written by its
// own I/O thread, its input cut into lines at "\r\n" and handed to one listener. Knows
// nothing of NMEA.
//
// Port names: an entry "Ports.COMn" of the settings store names the device of COMn;
// otherwise COMn is the n-th present device of /dev/ttyUSB*, /dev/ttyACM*, /dev/rfcomm*,
// /dev/ttyS*; a name that is a path ("/dev/ttyUSB0:") is used as it stands. The other kinds
// of PortName (gpsd, TCP, UDP, a replayed file) are read and written through a PortEndpoint
// by the same I/O thread; a setting for them is the name alone ("gpsd://host:2947").
class SerialChannel {
 public:
  static constexpr int kMaxLine = 159;

  // `settings` holds the Ports.COMn entries; null means the process-wide store.
  explicit SerialChannel(SettingsStore* settings = nullptr,
                         const TickClock& clock = ProcessClock());
  virtual ~SerialChannel();
  SerialChannel(const SerialChannel&) = delete;
  SerialChannel& operator=(const SerialChannel&) = delete;

  // Empty on success, otherwise the text to show. Nothing is read until StartReader().
  std::string Open(const std::string& setting);
  void StartReader();
  // Waits while the current listener is inside OnLine.
  void SetListener(ISerialListener* listener);
  // Where a GDL 90 port opened from now on sends its traffic; null for nowhere. The feed must
  // outlive the open port.
  void SetTrafficFeed(TrafficFeed* feed) { trafficFeed_ = feed; }
  // Ends the I/O thread (waiting for it) and closes the port; safe on a closed channel.
  void Close();
  bool IsOpen() const { return port_ >= 0; }

  // Queues bytes for the I/O thread and returns at once, so that a write made from inside
  // OnLine, or while the I/O thread waits for a lock the caller holds, cannot deadlock.
  // Always true; a length below 1 does nothing.
  bool Write(const void* bytes, int length);
  bool WriteByte(uint8_t byte) { return Write(&byte, 1); }

  // True when more than 2 bytes arrived since the last check that found activity, or such a
  // check was less than 5000 ms ago. The remembered check is shared by all channels.
  bool IsReceiving();
  // Bytes counted before a silent spell are no sign of activity after it.
  void DiscardByteCount() { bytesSinceCheck_ = 0; }
  // Forgets the shared activity check (tests start from a quiet process).
  static void ForgetReceiveActivity();

  bool Failed() const { return failed_.load(); }
  // The port a setting names, through its Ports.COMn entry where it has one (which may name
  // any kind of port); nullopt for a setting that names none. Opens nothing.
  std::optional<PortName> NamedPort(const std::string& setting);
  // What is wrong with a port that is no serial device (a refused connection, the end of a
  // recording); empty for serial ports and while nothing is. Main thread.
  std::string PortProblem() const;
  // Waits until reading has failed (or `timeoutMs` passed; negative: no limit).
  bool WaitForFailure(int timeoutMs) { return failedEvent_.Wait(timeoutMs); }
  const std::string& DeviceName() const { return deviceName_; }
  // The device with what it says it is ("/dev/ttyACM0, u-blox 7 - GPS/GNSS Receiver"), for
  // the status line; empty while closed.
  const std::string& DeviceLabel() const { return deviceLabel_; }
  // The device a port name ("COM1", "/dev/ttyUSB0:") resolves to; empty, with the reason in
  // `error`, when none. Opens nothing.
  std::string ResolveDevice(const std::string& portName, std::string& error);
  const std::string& Setting() const { return setting_; }
  int PortNumber() const { return portNumber_; }
  int Baud() const { return baud_; }

 private:
  std::string OpenEndpoint(const PortName& name, const std::string& setting);
  ssize_t ReadPort(char* out, size_t capacity);
  ssize_t WritePort(const char* bytes, size_t length);
  void Run();
  void ReadPass(bool hungUp);
  void OnBytes(const char* chunk, int n);
  void DeliverLines() KESTRA_REQUIRES(listenerLock_);
  void FlushWrites();
  void MarkFailed();
  void Wake();

  SettingsStore* settings_;
  const TickClock& clock_;
  TrafficFeed* trafficFeed_ = nullptr;

  // Changed only by the main thread (Open, Close); read by the I/O thread and by writers.
  std::atomic<int> port_{-1};
  // Set with port_ for the kinds that are no serial device; changed under txLock_.
  std::unique_ptr<PortEndpoint> endpoint_;
  std::thread thread_;
  std::atomic<bool> stop_{false};
  int wakeFd_ = -1;  // eventfd: stop or pending write; changed under txLock_ while no I/O thread runs

  Mutex bufferLock_;
  LineAssembler rx_ KESTRA_GUARDED_BY(bufferLock_);
  Mutex listenerLock_;
  ISerialListener* listener_ KESTRA_GUARDED_BY(listenerLock_) = nullptr;

  ReadFailureCount readErrors_;  // I/O thread only
  std::atomic<bool> failed_{false};
  Event failedEvent_{Event::Mode::kManualReset};
  std::atomic<int> bytesSinceCheck_{0};

  Mutex txLock_;
  std::string txPending_ KESTRA_GUARDED_BY(txLock_);

  SavedSerialLine savedLine_;  // of a serial device, put back at Close
  std::string deviceName_;
  std::string deviceLabel_;
  std::string setting_;
  int portNumber_ = 0;
  int baud_ = 0;
};

}  // namespace kestra
