/*
 * Turns the text of a port setting into a kind with host, port or path, and back into text for
 * display. Parsing tries the known schemes in turn and takes whatever matches none of them as a
 * serial name, unchecked. For the network kinds the defaults are filled in first and the address
 * then overwrites them, so the order of those steps matters. The two helpers for names given alone
 * parse the name first and act on serial ones only.
 */
#include "gps/PortName.h"

#include <algorithm>
#include <cctype>

#include "core/Numbers.h"

namespace kestra {

namespace {

// Schemes are told apart in any letter case ("GPSD", "Tcp://"), as in URLs.
bool StartsWith(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  // Only `text` is lowered, so `prefix` must be given in lower case.
  for (size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  return true;
}

// Drops a serial-style ":,BAUD,N,8,1" tail: the last ":," followed by no path separator.
std::string_view WithoutLineSettings(std::string_view setting) {
  size_t tail = setting.rfind(":,");
  if (tail == std::string_view::npos || setting.find('/', tail) != std::string_view::npos) return setting;
  return setting.substr(0, tail);
}

// "HOST:PORT", "[v6]:PORT" or ":PORT"; `hostRequired` and `portRequired` as the kind needs.
bool SplitHostPort(std::string_view text, bool portRequired, PortName& out, std::string& error) {
  std::string_view host = text;
  std::string_view port;
  if (StartsWith(text, "[")) {
    size_t close = text.find(']');
    if (close == std::string_view::npos) {
      error = "missing ] in " + std::string(text);
      return false;
    }
    host = text.substr(1, close - 1);
    std::string_view rest = text.substr(close + 1);
    if (!rest.empty()) {
      if (rest[0] != ':') {
        error = "bad address " + std::string(text);
        return false;
      }
      port = rest.substr(1);
    }
  } else if (size_t colon = text.rfind(':'); colon != std::string_view::npos) {
    // The last colon splits, so an IPv6 address needs its brackets: a bare "::1" would give host
    // ":" and port "1".
    host = text.substr(0, colon);
    port = text.substr(colon + 1);
  }
  if (host.find('/') != std::string_view::npos) {
    error = "bad host name " + std::string(host);
    return false;
  }
  out.host = std::string(host);
  // `out.port` is left alone here, so a kind with a default port keeps it for "HOST" and "HOST:"
  // alike.
  if (port.empty()) {
    if (portRequired) {
      error = "a port number is needed: " + std::string(text);
      return false;
    }
    return true;
  }
  int number = 0;
  if (!TryParseInt(port, number) || number < 1 || number > 65535) {
    error = "bad port number " + std::string(port);
    return false;
  }
  out.port = number;
  return true;
}

}  // namespace

std::string PortName::Address() const {
  // A colon inside the host marks an IPv6 address, which gets back the brackets that parsing took
  // off: "::1" with port 2947 gives "[::1]:2947".
  bool v6 = host.find(':') != std::string::npos;
  return (v6 ? "[" + host + "]" : host) + ":" + std::to_string(port);
}

std::string PortName::Text() const {
  switch (kind) {
    case Kind::kGpsd: return "gpsd://" + Address();
    case Kind::kTcp: return "tcp://" + Address();
    case Kind::kUdp: return "udp://" + Address();
    case Kind::kGdl90: return "gdl90://" + Address();
    case Kind::kFile: return "file:" + path;
    case Kind::kSerial: break;
  }
  return path;
}

std::optional<PortName> ParsePortName(std::string_view setting, std::string& error) {
  PortName name;
  if (StartsWith(setting, "file:")) {
    name.kind = PortName::Kind::kFile;
    name.path = std::string(WithoutLineSettings(setting.substr(5)));
    if (name.path.empty()) {
      error = "file: needs the path of a recording";
      return std::nullopt;
    }
    return name;
  }
  std::string_view text = WithoutLineSettings(setting);
  // The length test keeps a name such as "gpsd0" from counting as the daemon; it falls through to
  // the serial case.
  bool gpsdAlone = text.size() == 4 && StartsWith(text, "gpsd");
  if (gpsdAlone || StartsWith(text, "gpsd://")) {
    name.kind = PortName::Kind::kGpsd;
    name.host = "localhost";
    name.port = PortName::kGpsdDefaultPort;
    std::string_view address = gpsdAlone ? std::string_view() : text.substr(7);
    if (!address.empty() && !SplitHostPort(address, false, name, error)) return std::nullopt;
    if (name.host.empty()) name.host = "localhost";
    return name;
  }
  bool gdl90Alone = text.size() == 5 && StartsWith(text, "gdl90");
  if (gdl90Alone || StartsWith(text, "gdl90://")) {
    name.kind = PortName::Kind::kGdl90;
    name.port = PortName::kGdl90DefaultPort;
    std::string_view address = gdl90Alone ? std::string_view() : text.substr(8);
    if (!address.empty() && !SplitHostPort(address, false, name, error)) return std::nullopt;
    return name;
  }
  if (StartsWith(text, "tcp://") || StartsWith(text, "udp://")) {
    bool tcp = StartsWith(text, "tcp://");
    name.kind = tcp ? PortName::Kind::kTcp : PortName::Kind::kUdp;
    if (!SplitHostPort(text.substr(6), true, name, error)) return std::nullopt;
    if (tcp && name.host.empty()) {
      error = "tcp:// needs a host name";
      return std::nullopt;
    }
    return name;
  }
  name.path = std::string(setting);
  return name;
}

std::string PortNameTooLong(std::string_view name) {
  std::string ignored;
  std::optional<PortName> parsed = ParsePortName(name, ignored);
  if (!parsed || parsed->kind != PortName::Kind::kSerial) return {};
  const std::string_view device = name.substr(0, std::min(name.find(':'), name.find(',')));
  // A name of 13 characters passes. With 14, the colon after it would put the comma at index 15,
  // which SerialChannel::Open refuses.
  if (device.size() + 1 < kMaxSerialSettingName) return {};
  const std::string text(device);
  return "the device name " + text + " is too long for a port setting (" +
         std::to_string(kMaxSerialSettingName - 2) + " characters at most): add the line Ports.COM1=" + text +
         " to kestra.ini and give COM1 instead";
}

std::string PortSettingFor(std::string_view name, int baud) {
  std::string ignored;
  std::optional<PortName> parsed = ParsePortName(name, ignored);
  // A malformed name is returned unchanged too, so that opening it reports what is wrong. "COM3"
  // at 4800 becomes "COM3:,4800,N,8,1".
  if (!parsed || parsed->kind != PortName::Kind::kSerial || name.find(',') != std::string_view::npos)
    return std::string(name);
  return std::string(name) + ":," + std::to_string(baud) + ",N,8,1";
}

}  // namespace kestra
