/*
 * Picks the opener for a non-serial port by its kind and hands back the endpoint, or null with a
 * status text in `error`. The network openers are given `error` to fill themselves, while a
 * recording's errno is turned into text here.
 */
#include "gps/PortEndpoints.h"

#include <cerrno>
#include <cstdio>

#include "gps/FileReplay.h"
#include "gps/Gdl90Listener.h"
#include "gps/GpsTexts.h"
#include "gps/NetworkPorts.h"

namespace kestra {

namespace {

std::unique_ptr<PortEndpoint> OpenRecording(const PortName& name, std::string& error) {
  int systemError = 0;
  std::unique_ptr<FileReplay> replay = FileReplay::Open(name.path, systemError);
  if (replay) return replay;
  // A path that does not exist reads like a port that does not exist; other errors show their
  // number.
  if (systemError == ENOENT || systemError == ENOTDIR) {
    error = gpstext::kInvalidPort;
  } else {
    char text[64];
    std::snprintf(text, sizeof text, gpstext::kPortOpenFailed, systemError);
    error = text;
  }
  return nullptr;
}

}  // namespace

std::unique_ptr<PortEndpoint> OpenPortEndpoint(const PortName& name, std::string& error, TrafficFeed* traffic) {
  switch (name.kind) {
    case PortName::Kind::kFile: return OpenRecording(name, error);
    case PortName::Kind::kGpsd:
    case PortName::Kind::kTcp:
    case PortName::Kind::kUdp: return OpenNetworkPort(name, error);
    case PortName::Kind::kGdl90: return OpenGdl90Port(name, traffic, error);
    case PortName::Kind::kSerial: break;
  }
  error = gpstext::kInvalidPort;
  return nullptr;
}

}  // namespace kestra
