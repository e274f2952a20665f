#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "gps/FixState.h"
#include "gps/PermissionNotice.h"
#include "gps/ModuleLineFilter.h"
#include "gps/PortName.h"
#include "gps/ReceiverLink.h"
#include "platform/Clock.h"
#include "platform/HostLookup.h"

namespace kestra {

class GpsHost;
class SerialChannel;
class SettingsStore;

// The pause before a network port is opened again after it failed: 1 s, doubled after each
// failure up to 10 s, back to 1 s once the receiver was heard.
class ReconnectPause {
 public:
  static constexpr int kFirstMs = 1000;
  static constexpr int kLongestMs = 10000;

  void Failed(Tick now);
  void Heard() { pauseMs_ = kFirstMs; }
  bool Due(Tick now) const;
  // The pause the next failure waits.
  int NextPauseMs() const { return pauseMs_; }

 private:
  int pauseMs_ = kFirstMs;
  Tick due_ = 0;
  bool waiting_ = false;
};

// One entry of the port scan: a COM number and a baud rate.
struct ScanEntry {
  int port;
  int baud;
};

// Keeps the receiver connected and says what is missing. Opens the GPS port from the Port
// setting or, when it is empty, scans COM1 to COM9 at the usual speeds until sentences
// arrive and stores the port that worked. A gpsd answering on this computer is tried before
// the serial ports of each scan pass (and not stored: it may be gone next time). Watches the attitude module's port when the
// receiver is wired through it; and writes the one-time set-up of SiRF receivers at 38400.
// Main thread only, except WriteToReceiver.
class GpsLinkSupervisor final : public ReceiverLink {
 public:
  static constexpr int kScanEntries = 19;
  static constexpr ScanEntry kScanTable[kScanEntries] = {
      {1, 9600}, {1, 4800}, {2, 9600}, {2, 4800}, {3, 9600}, {3, 4800}, {4, 9600},
      {4, 4800}, {5, 9600}, {5, 4800}, {6, 38400}, {6, 9600}, {6, 4800}, {7, 9600},
      {7, 4800}, {8, 9600}, {8, 4800}, {9, 9600}, {9, 4800}};
  static constexpr int kFirstDwellMs = 3000;
  static constexpr int kDwellGrowthMs = 500;

  // Reads the Port setting; registers itself with `fix` as its receiver link.
  GpsLinkSupervisor(SerialChannel& gpsChannel, SerialChannel& moduleChannel, FixState& fix,
                    GpsHost& host, SettingsStore& settings, const TickClock& clock = ProcessClock());
  ~GpsLinkSupervisor() override;
  GpsLinkSupervisor(const GpsLinkSupervisor&) = delete;
  GpsLinkSupervisor& operator=(const GpsLinkSupervisor&) = delete;

  // Called on every redraw with connect = true (opens, reopens and scans ports), or with
  // false where only the text is wanted. Empty when the receiver has a fix, or in simulator
  // or map-edit mode; otherwise the line the pages show instead of navigation data.
  std::string ConnectionStatus(bool connect);
  // "COM1 4800" for the GPS side (from the Port setting, or the scan entry being tried);
  // "port baud" of the attitude module for the other side.
  std::string PortDescription(bool gps);
  // Once per display tick, before the navigation update: drains and parses the sentence
  // queue (FixState::ProcessGpsInput). A receiver that sent nothing for 5 s also loses the
  // byte count of its channels, so the status falls back to "No Gps Rcvr Activity" instead
  // of staying at "Waiting for NMEA Data" on bytes that came before the silence.
  FixState::SilenceCause ProcessGpsInput();
  // The status screen stays up until a first fix (not in simulator mode).
  bool AwaitingReceiver() const;

  // A new Port setting (empty: scan) from the preferences, used at the next opening.
  void SetPortSetting(std::string setting);
  // The preferences chose another port: the open one is closed, and the next status call
  // opens the new one (or starts the scan over at its first entry and first dwell).
  void UsePortSetting(std::string setting);
  const std::string& PortSetting() const { return portSetting_; }
  // The navigation reset starts each scan entry at the first dwell time again.
  void ResetScanDwell() { scanDwellMs_ = kFirstDwellMs; }
  // The gpsd the scan tries first ("gpsd://127.0.0.1:2947"); empty: none.
  void SetLocalGpsd(std::string setting) { localGpsd_ = std::move(setting); }
  bool OnLocalGpsd() const { return onLocalGpsd_; }
  const ReconnectPause& Reconnect() const { return reconnect_; }
  // The network port's host name is being looked up; nothing has been tried yet.
  bool LookingUp() const { return lookingUp_; }

  // ReceiverLink: the receiver set-up after a GGA, and writes to the GPS port.
  void AfterGgaStored() override;
  void WriteToReceiver(std::string_view bytes) override;

  int ScanIndex() const { return scanIndex_; }
  int ScanDwellMs() const { return scanDwellMs_; }
  bool ConnectedOnce() const { return connectedOnce_; }
  bool SetupSent() const { return setupSent_; }
  const std::string& StatusText() const { return statusText_; }

  // "COM%d:,%d,N,8,1".
  static std::string ScanSetting(const ScanEntry& entry);

 private:
  // The receiver's own port: opened, scanned or reconnected as needed, and its status text.
  std::string ReceiverPortStatus(bool connect);
  bool Scanning() const { return portSetting_.empty(); }
  bool LocalGpsdAnswers() const;
  bool ModulePathActive();
  bool ViaGyro();
  bool SettingToOpen(std::string& setting);
  std::string OpenGpsPort(const std::string& fixedSetting);
  // A "Port already open!" error that names the attitude module when it holds the port.
  std::string NameTheHolder(const std::string& setting, const std::string& error);
  std::string EvaluateStatus(bool moduleWatched);
  std::string WithDescription(bool gps, const char* text);
  // The scan goes on at the next port, not at this port's next speed.
  void SkipPortsOtherSpeeds();
  // `description` with the device the open port is ("COM1 9600 (/dev/ttyACM0, u-blox ...)").
  std::string DeviceFound(const std::string& description) const;

  SerialChannel& gps_;
  SerialChannel& module_;
  FixState& fix_;
  ModuleLineFilter moduleFilter_{fix_};  // the module channel's listener
  GpsHost& host_;
  SettingsStore& settings_;
  const TickClock& clock_;

  std::string portSetting_;
  std::optional<PortName> namedPort_;  // what the Port setting names, through Ports.COMn
  bool networkPort_ = false;           // gpsd, TCP or UDP
  ReconnectPause reconnect_;
  std::string lastProblem_;  // why the network port failed, shown until it is opened again
  HostLookup lookup_;        // of the network port's host, away from the display tick
  bool lookingUp_ = false;
  std::string localGpsd_ = "gpsd://127.0.0.1:2947";
  bool onLocalGpsd_ = false;
  int scanIndex_ = -1;
  int scanDwellMs_ = kFirstDwellMs;
  Tick scanDeadline_ = 0;  // 0: none
  bool connectedOnce_ = false;
  bool setupSent_ = false;
  std::string statusText_;
  PermissionNotice permission_;
  bool receiverAnswers_ = false;  // the last status step heard sentences with good checksums
};

}  // namespace kestra
