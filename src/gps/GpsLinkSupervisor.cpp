#include "gps/GpsLinkSupervisor.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "core/Geodesy.h"
#include "core/SettingsStore.h"
#include "gps/FixState.h"
#include "gps/GpsHost.h"
#include "gps/GpsTexts.h"
#include "gps/PortName.h"
#include "gps/SerialChannel.h"
#include "platform/NetSocket.h"

namespace kestra {

namespace {

constexpr const char* kSection = "Options";
constexpr std::string_view kWaasOn = "$PSRF151,01*0F\r\n";
constexpr std::string_view kVtgOff = "$PSRF103,05,00,00,01*21\r\n";
// The scan's look for a local gpsd holds up the display tick at most this long.
constexpr int kGpsdProbeMs = 100;

bool Reached(Tick now, Tick deadline) {
  return deadline != 0 && static_cast<int32_t>(now - deadline) >= 0;
}

}  // namespace

void ReconnectPause::Failed(Tick now) {
  due_ = now + static_cast<Tick>(pauseMs_);
  waiting_ = true;
  pauseMs_ = std::min(pauseMs_ * 2, kLongestMs);
}

bool ReconnectPause::Due(Tick now) const { return !waiting_ || Reached(now, due_); }

GpsLinkSupervisor::GpsLinkSupervisor(SerialChannel& gpsChannel, SerialChannel& moduleChannel,
                                     FixState& fix, GpsHost& host, SettingsStore& settings,
                                     const TickClock& clock)
    : gps_(gpsChannel), module_(moduleChannel), fix_(fix), host_(host), settings_(settings),
      clock_(clock) {
  SetPortSetting(settings_.GetString(kSection, "Port", ""));
  fix_.SetReceiverLink(this);
}

void GpsLinkSupervisor::SetPortSetting(std::string setting) {
  portSetting_ = std::move(setting);
  namedPort_ = gps_.NamedPort(portSetting_);
  networkPort_ = namedPort_ && namedPort_->IsNetwork();
  reconnect_ = {};
}

bool GpsLinkSupervisor::LocalGpsdAnswers() const {
  std::string ignored;
  std::optional<PortName> name = ParsePortName(localGpsd_, ignored);
  return !localGpsd_.empty() && name && name->kind == PortName::Kind::kGpsd &&
         TcpAnswers(name->host, name->port, kGpsdProbeMs);
}

GpsLinkSupervisor::~GpsLinkSupervisor() {
  module_.SetListener(nullptr);  // the module channel's listener is a member of this object
  fix_.SetReceiverLink(nullptr);
}

void GpsLinkSupervisor::UsePortSetting(std::string setting) {
  gps_.Close();
  fix_.Reset();
  SetPortSetting(std::move(setting));
  onLocalGpsd_ = false;
  scanIndex_ = -1;
  scanDwellMs_ = kFirstDwellMs;
  scanDeadline_ = 0;
}

std::string GpsLinkSupervisor::ScanSetting(const ScanEntry& entry) {
  char text[48];
  std::snprintf(text, sizeof text, "COM%d:,%d,N,8,1", entry.port, entry.baud);
  return text;
}

bool GpsLinkSupervisor::ModulePathActive() {
  return host_.AttitudeModuleLoaded() && settings_.GetInt(kSection, "GyroConn", 0) != 0;
}

bool GpsLinkSupervisor::ViaGyro() { return settings_.GetInt(kSection, "ViaGyro", 0) != 0; }

std::string GpsLinkSupervisor::ConnectionStatus(bool connect) {
  if (host_.SimulatorOn() || host_.MapEditOn()) return {};

  std::string moduleProblem;
  // A library refused at load leaves the module unused; while it is switched on, the status
  // screen says why.
  if (settings_.GetInt(kSection, "GyroConn", 0) != 0 && !host_.AttitudeModuleLoaded())
    moduleProblem = host_.AttitudeModuleProblem();
  bool moduleActive = ModulePathActive();
  if (moduleActive) {
    // A module that cannot be used stops the receiver only when the receiver is wired through
    // it; otherwise the receiver's own port carries on, so that a pilot without the module
    // (or with it unplugged) keeps the GPS.
    const bool through = ViaGyro();
    const std::string port = settings_.GetString(kSection, "PortGyro", "");
    if (!module_.IsOpen() && (through || !port.empty())) {
      std::string error;
      std::string setting = port + ":," + settings_.GetString(kSection, "BaudGyro", "") + ",N,8,1";
      std::string openError = module_.Open(setting);
      if (!openError.empty()) {
        char text[256];
        std::snprintf(text, sizeof text, gpstext::kModulePortError, openError.c_str());
        error = text;
      } else {
        module_.StartReader();
        moduleFilter_.SetPassReceiver(through);
        module_.SetListener(&moduleFilter_);
        if (through) fix_.Reset();  // the receiver's sentences now come this way
      }
      if (!error.empty() && through) return statusText_ = error;
      moduleProblem = error;
    }
    if (module_.IsOpen()) {
      moduleFilter_.SetPassReceiver(through);
      if (through) return statusText_ = EvaluateStatus(true);
    }
  }
  // Until the receiver has a fix, the status screen also tells what is wrong with the module.
  std::string status = ReceiverPortStatus(connect);
  if (!moduleProblem.empty() && !status.empty() && status.rfind(moduleProblem, 0) != 0)
    statusText_ = moduleProblem + "\n" + status;
  return statusText_;
}

std::string GpsLinkSupervisor::ReceiverPortStatus(bool connect) {
  // A port whose reading failed (the receiver was unplugged) is closed and opened again, a
  // fixed port as well as a scanned one, so that plugging the receiver back in is enough.
  bool gpsHealthy = gps_.IsOpen() && !gps_.Failed();
  if (connect && !gpsHealthy) {
    if (networkPort_) {
      // A network port is opened again after a growing pause; meanwhile the status says
      // why it failed.
      Tick now = clock_.Now();
      if (gps_.Failed()) {
        lastProblem_ = gps_.PortProblem();
        gps_.Close();
        fix_.Reset();
        reconnect_.Failed(now);
        lookup_.Forget();
      }
      if (!reconnect_.Due(now))
        return statusText_ = WithDescription(true, lastProblem_.empty() ? gpstext::kNoActivity.c_str() : lastProblem_.c_str());
    }
    std::string setting;
    if (!SettingToOpen(setting)) return statusText_;
    std::string error = OpenGpsPort(setting);
    if (!error.empty()) {
      if (networkPort_) {
        lastProblem_ = error.substr(error.find('\n') + 1);
        reconnect_.Failed(clock_.Now());
        lookup_.Forget();
      }
      return statusText_ = permission_.Filter(error, Scanning(), false);
    }
  }
  std::string status = EvaluateStatus(false);
  return statusText_ = permission_.Filter(status, Scanning(), receiverAnswers_);
}

bool GpsLinkSupervisor::SettingToOpen(std::string& setting) {
  setting = portSetting_;
  lookingUp_ = false;
  std::optional<PortName> name = namedPort_;
  if (!networkPort_ || !name || !HostLookup::NeedsLookup(name->host)) return true;
  switch (lookup_.Lookup(name->host)) {
    case HostLookup::State::kPending:
      lookingUp_ = true;
      statusText_ = WithDescription(true, gpstext::FormatText(gpstext::kLookingUp, name->host).c_str());
      return false;
    case HostLookup::State::kFailed:
      lastProblem_ = gpstext::FormatText(gpstext::kConnectFailed, name->Address(), lookup_.Error());
      lookup_.Forget();
      reconnect_.Failed(clock_.Now());
      statusText_ = WithDescription(true, lastProblem_.c_str());
      return false;
    case HostLookup::State::kDone:
      break;
  }
  name->host = lookup_.Address();
  setting = name->Text();
  return true;
}

std::string GpsLinkSupervisor::OpenGpsPort(const std::string& fixedSetting) {
  if (gps_.Failed()) scanDeadline_ = 0;
  if (gps_.IsOpen()) gps_.Close();
  fix_.Reset();

  std::string setting = fixedSetting;
  bool passStarts = scanIndex_ < 0 || scanIndex_ + 1 >= kScanEntries;
  if (Scanning() && !onLocalGpsd_ && passStarts && LocalGpsdAnswers()) {
    onLocalGpsd_ = true;
    if (scanIndex_ < 0) scanDwellMs_ = kFirstDwellMs;
    scanDeadline_ = clock_.Now() + static_cast<Tick>(scanDwellMs_);
    if (scanDeadline_ == 0) scanDeadline_ = 1;
    setting = localGpsd_;
  } else if (Scanning()) {
    onLocalGpsd_ = false;
    if (scanIndex_ < 0) {
      scanIndex_ = 0;
      scanDwellMs_ = kFirstDwellMs;
    } else if (++scanIndex_ >= kScanEntries) {
      scanIndex_ = 0;
      scanDwellMs_ += kDwellGrowthMs;
    }
    scanDeadline_ = clock_.Now() + static_cast<Tick>(scanDwellMs_);
    if (scanDeadline_ == 0) scanDeadline_ = 1;  // 0 means "no deadline"
    setting = ScanSetting(kScanTable[scanIndex_]);
  }

  std::string error = gps_.Open(setting);
  if (!error.empty()) {
    error = NameTheHolder(setting, error);
    std::string description = PortDescription(true);
    std::string result = description.empty() ? error : description + "\n" + error;
    // A port that cannot be opened is not tried at its other speeds.
    if (Scanning() && !onLocalGpsd_) SkipPortsOtherSpeeds();
    scanDeadline_ = 0;
    gps_.Close();
    return result;
  }
  // The listener first: lines read before it is set would wait for the next chunk, and a
  // short recording has none.
  gps_.SetListener(&fix_);
  gps_.StartReader();
  return {};
}

std::string GpsLinkSupervisor::NameTheHolder(const std::string& setting, const std::string& error) {
  // Our own attitude module holding the receiver's port is told apart from another program.
  if (error.rfind(gpstext::kPortAlreadyOpen, 0) != 0 || !module_.IsOpen()) return error;
  std::string ignored;
  const std::string device = gps_.ResolveDevice(setting.substr(0, setting.find(',')), ignored);
  if (device.empty() || device != module_.DeviceName()) return error;
  return gpstext::kPortAlreadyOpen + "\n" +
         gpstext::FormatText(gpstext::kPortHeldByModule, settings_.GetString(kSection, "PortGyro", device));
}

std::string GpsLinkSupervisor::EvaluateStatus(bool moduleWatched) {
  if (fix_.FixQuality() != 0) {
    if (Scanning() && !onLocalGpsd_ && scanIndex_ >= 0 && scanIndex_ < kScanEntries) {
      // The next start opens the port that worked straight away.
      std::string found = ScanSetting(kScanTable[scanIndex_]);
      if (settings_.GetString(kSection, "Port", "") != found) settings_.SetString(kSection, "Port", found, false);
    }
    connectedOnce_ = true;
    receiverAnswers_ = true;
    return {};
  }

  SerialChannel& watched = moduleWatched ? module_ : gps_;
  int flags = fix_.CheckBytesArriving([&watched] { return watched.IsReceiving(); });
  receiverAnswers_ = (flags & FixState::kGoodChecksum) != 0;
  const std::string* text = nullptr;
  bool scanTimeout = false;
  bool noPositionTimeout = false;
  bool alone = false;
  std::string problem;
  const std::string simulatorText(ReceiverModeFlag(ReceiverMode::kSimulator));
  if ((flags & FixState::kBytesArriving) == 0) {
    text = &gpstext::kNoActivity;
    scanTimeout = true;
    // A port that is no serial device can say more: a daemon sending JSON only, the end of
    // a recording.
    if (!moduleWatched) problem = gps_.PortProblem();
    if (!problem.empty()) text = &problem;
  } else if ((flags & FixState::kGoodChecksum) == 0) {
    text = &gpstext::kWaitingNmea;
    scanTimeout = true;
  } else if ((flags & FixState::kRmcOrVtgAccepted) == 0) {
    text = &gpstext::kWaitingRmc;
    // Sentences, but none with a position (a FLARM, an AIS or wind instrument): the scan
    // moves on to the next port, as no speed of this one gives a receiver.
    noPositionTimeout = true;
  } else if ((flags & FixState::kGgaAccepted) != 0) {
    // A receiver in its demonstration mode is told as such rather than as one still looking.
    text = fix_.Mode() == ReceiverMode::kSimulator ? &simulatorText : &gpstext::kLocating;
    alone = true;
  } else {
    text = &gpstext::kWaitingGga;
  }
  if ((flags & FixState::kBytesArriving) != 0 && !moduleWatched) reconnect_.Heard();
  std::string result = alone ? *text : WithDescription(!moduleWatched, text->c_str());
  // Closed after the fix lock is released: closing waits for the I/O thread, which may be
  // waiting for that lock inside OnLine.
  if ((scanTimeout || noPositionTimeout) && Scanning() && !moduleWatched && Reached(clock_.Now(), scanDeadline_)) {
    scanDeadline_ = 0;
    gps_.Close();
    if (noPositionTimeout && !onLocalGpsd_ && scanIndex_ >= 0) SkipPortsOtherSpeeds();
  }
  return result;
}

void GpsLinkSupervisor::SkipPortsOtherSpeeds() {
  const int port = kScanTable[scanIndex_].port;
  while (scanIndex_ + 1 < kScanEntries && kScanTable[scanIndex_ + 1].port == port) ++scanIndex_;
}

std::string GpsLinkSupervisor::DeviceFound(const std::string& description) const {
  // COMn is this program's number: the pilot is told which device it stands for.
  if (!gps_.IsOpen() || gps_.DeviceLabel().empty() || description.rfind(gps_.DeviceName(), 0) == 0)
    return description;
  return description + " (" + gps_.DeviceLabel() + ")";
}

std::string GpsLinkSupervisor::WithDescription(bool gps, const char* text) {
  std::string description = PortDescription(gps);
  return description.empty() ? std::string(text) : description + "\n" + text;
}

std::string GpsLinkSupervisor::PortDescription(bool gps) {
  if (!gps)
    return settings_.GetString(kSection, "PortGyro", "") + " " + settings_.GetString(kSection, "BaudGyro", "");
  if (!portSetting_.empty()) {
    std::string ignored;
    if (auto name = ParsePortName(portSetting_, ignored); name && name->kind != PortName::Kind::kSerial)
      return name->Text();
    // "name:,baud,..." shows as "name baud".
    size_t colon = portSetting_.find(':');
    if (colon == std::string::npos || colon == 0) return portSetting_;
    std::string name = portSetting_.substr(0, colon);
    if (portSetting_.compare(colon, 2, ":,") != 0) return DeviceFound(name);
    size_t start = colon + 2;
    size_t end = portSetting_.find(',', start);
    std::string baud = portSetting_.substr(start, end == std::string::npos ? std::string::npos : end - start);
    return DeviceFound(baud.empty() ? name : name + " " + baud);
  }
  if (onLocalGpsd_) {
    std::string ignored;
    std::optional<PortName> name = ParsePortName(localGpsd_, ignored);
    return name ? name->Text() : localGpsd_;
  }
  if (scanIndex_ >= 0 && scanIndex_ < kScanEntries) {
    char text[32];
    std::snprintf(text, sizeof text, "COM%d %d", kScanTable[scanIndex_].port, kScanTable[scanIndex_].baud);
    return DeviceFound(text);
  }
  return {};
}

FixState::SilenceCause GpsLinkSupervisor::ProcessGpsInput() {
  FixState::SilenceCause cause = fix_.ProcessGpsInput();
  if (cause == FixState::SilenceCause::kNoSentences && !host_.SimulatorOn()) {
    gps_.DiscardByteCount();
    module_.DiscardByteCount();
  }
  return cause;
}

bool GpsLinkSupervisor::AwaitingReceiver() const { return !host_.SimulatorOn() && !connectedOnce_; }

void GpsLinkSupervisor::AfterGgaStored() {
  const GeoPoint& position = fix_.GpsPosition();
  if (setupSent_ || portSetting_.empty() || !position.IsValid()) return;
  if (position.lat >= 0 && portSetting_.find(",38400,") != std::string::npos) {
    double lonDeg = position.lon * kDegPerRad;
    if (lonDeg >= -120.0 && lonDeg <= -30.0) {
      // SiRF: switch on the satellite-based augmentation (WAAS) over the Americas.
      WriteToReceiver(kWaasOn);
      fix_.AddTrace({}, " WAAS SENT");
    }
    // SiRF: stop the VTG sentence; RMC carries the same speed and track.
    WriteToReceiver(kVtgOff);
  }
  setupSent_ = true;
}

void GpsLinkSupervisor::WriteToReceiver(std::string_view bytes) {
  gps_.Write(bytes.data(), static_cast<int>(bytes.size()));
}

}  // namespace kestra
