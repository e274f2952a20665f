#pragma once
#include <string>
#include <string_view>

#include "gps/FixState.h"
#include "gps/ModuleLineFilter.h"
#include "gps/ReceiverLink.h"
#include "platform/Clock.h"

namespace kestra {

class GpsHost;
class SerialChannel;
class SettingsStore;

// One entry of the port scan: a COM number and a baud rate.
struct ScanEntry {
  int port;
  int baud;
};

// Keeps the receiver connected and says what is missing. Opens the GPS port from the Port
// setting or, when it is empty, scans COM1 to COM9 at the usual speeds until sentences
// arrive and stores the port that worked; watches the attitude module's port when the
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
  void SetPortSetting(std::string setting) { portSetting_ = std::move(setting); }
  // The preferences chose another port: the open one is closed, and the next status call
  // opens the new one (or starts the scan over at its first entry and first dwell).
  void UsePortSetting(std::string setting);
  const std::string& PortSetting() const { return portSetting_; }
  // The navigation reset starts each scan entry at the first dwell time again.
  void ResetScanDwell() { scanDwellMs_ = kFirstDwellMs; }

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
  bool Scanning() const { return portSetting_.empty(); }
  bool ModulePathActive();
  bool ViaGyro();
  std::string OpenGpsPort();
  std::string EvaluateStatus(bool moduleWatched);
  std::string WithDescription(bool gps, const char* text);

  SerialChannel& gps_;
  SerialChannel& module_;
  FixState& fix_;
  ModuleLineFilter moduleFilter_{fix_};  // the module channel's listener
  GpsHost& host_;
  SettingsStore& settings_;
  const TickClock& clock_;

  std::string portSetting_;
  int scanIndex_ = -1;
  int scanDwellMs_ = kFirstDwellMs;
  Tick scanDeadline_ = 0;  // 0: none
  bool connectedOnce_ = false;
  bool setupSent_ = false;
  std::string statusText_;
};

}  // namespace kestra
