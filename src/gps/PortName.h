#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace kestra {

// What a port setting names. Besides serial devices ("COM3", "/dev/ttyUSB0") a port may be
//   gpsd, gpsd://HOST[:PORT]   the gpsd daemon (default localhost:2947), asked for raw NMEA;
//   tcp://HOST:PORT            a TCP server that sends NMEA lines;
//   udp://[HOST]:PORT          NMEA datagrams sent to this port (HOST: the local address to bind);
//   gdl90, gdl90://[HOST][:PORT]  GDL 90 datagrams of an ADS-B box (default port 4000), read for
//                              traffic and for the box's own position;
//   file:PATH                  a recorded receiver, replayed at its recorded pace.
struct PortName {
  enum class Kind { kSerial, kGpsd, kTcp, kUdp, kGdl90, kFile };
  static constexpr int kGpsdDefaultPort = 2947;
  static constexpr int kGdl90DefaultPort = 4000;

  Kind kind = Kind::kSerial;
  std::string host;  // network kinds; empty for udp without a bind address
  int port = 0;      // network kinds
  std::string path;  // file: the recording; serial: the name as given

  bool IsNetwork() const {
    return kind == Kind::kGpsd || kind == Kind::kTcp || kind == Kind::kUdp || kind == Kind::kGdl90;
  }
  // "127.0.0.1:2947", or ":10110" for udp on all local addresses.
  std::string Address() const;
  // The name as the status line shows it: "gpsd://localhost:2947", "udp://:10110",
  // "file:PATH"; serial names as given.
  std::string Text() const;
};

// The port name of a setting. A setting is "NAME:,BAUD,N,8,1" or, for the kinds that have
// no line speed, the name alone; the ":,BAUD..." tail is ignored for them.
// nullopt with `error` set for a malformed name of a non-serial kind ("tcp://" without a
// port, a port number outside 1..65535, "file:" without a path); serial names are checked
// when the device is opened.
std::optional<PortName> ParsePortName(std::string_view setting, std::string& error);

// A serial setting holds at most this many characters before its first comma ("NAME:"), so
// a device name is at most one shorter; a longer path is named in "Ports.COMn" instead.
inline constexpr size_t kMaxSerialSettingName = 15;

// For a port given by name alone (a command line): empty when it fits a setting, else a text
// that says where such a name goes ("Ports.COM1=NAME" in kestra.ini, then COM1).
std::string PortNameTooLong(std::string_view name);

// The setting for a port given by name alone (a command line): a serial name gets the line
// settings "NAME:,BAUD,N,8,1"; other kinds and full settings stay as they are.
std::string PortSettingFor(std::string_view name, int baud);

}  // namespace kestra
