/*
 * Checks how a port setting is parsed into kind, host, port and path, how it is written back as
 * text, and when a baud rate is added to it. ParsePortName gives either a name or an error text,
 * and the table covers both outcomes; PortSettingFor is tested on serial, network and file names.
 */
#include "gps/PortName.h"

#include <gtest/gtest.h>

namespace kestra {
namespace {

using Kind = PortName::Kind;

TEST(PortNameTest, NamesOfEveryKindAndTheirMistakes) {
  struct Case {
    std::string setting;
    bool valid;
    Kind kind;
    std::string host;
    int port;
    std::string path;
    std::string text;  // as the status line shows it
  };
  // A tail such as ":,4800,N,8,1" stays in the path of a serial name but is cut from the other
  // kinds. The cut needs the colon before the comma, so "/tmp/a,b.nmea" stays whole. Without a
  // port gpsd takes 2947 and gdl90 takes 4000, while tcp is refused; 0 and 65536 are out of range.
  // The kind is matched in any case, but host and path keep theirs.
  const Case cases[] = {
      {"COM1:,4800,N,8,1", true, Kind::kSerial, "", 0, "COM1:,4800,N,8,1", "COM1:,4800,N,8,1"},
      {"/dev/rfcomm0:,9600,N,8,1", true, Kind::kSerial, "", 0, "/dev/rfcomm0:,9600,N,8,1", "/dev/rfcomm0:,9600,N,8,1"},
      {"gpsd", true, Kind::kGpsd, "localhost", 2947, "", "gpsd://localhost:2947"},
      {"gpsd:,4800,N,8,1", true, Kind::kGpsd, "localhost", 2947, "", "gpsd://localhost:2947"},
      {"GPSD:,4800,N,8,1", true, Kind::kGpsd, "localhost", 2947, "", "gpsd://localhost:2947"},  // the preferences' case
      {"gpsdx", true, Kind::kSerial, "", 0, "gpsdx", "gpsdx"},
      {"TCP://Nav.local:2000", true, Kind::kTcp, "Nav.local", 2000, "", "tcp://Nav.local:2000"},
      {"File:Log.NMEA", true, Kind::kFile, "", 0, "Log.NMEA", "file:Log.NMEA"},
      {"udp://:10110:,4800,N,8,1", true, Kind::kUdp, "", 10110, "", "udp://:10110"},
      {"gpsd://10.0.0.2", true, Kind::kGpsd, "10.0.0.2", 2947, "", "gpsd://10.0.0.2:2947"},
      {"gpsd://127.0.0.1:3000", true, Kind::kGpsd, "127.0.0.1", 3000, "", "gpsd://127.0.0.1:3000"},
      {"gpsd://[::1]:3000", true, Kind::kGpsd, "::1", 3000, "", "gpsd://[::1]:3000"},
      {"tcp://192.168.1.1:2000", true, Kind::kTcp, "192.168.1.1", 2000, "", "tcp://192.168.1.1:2000"},
      {"tcp://nav.local:10110:,38400,N,8,1", true, Kind::kTcp, "nav.local", 10110, "", "tcp://nav.local:10110"},
      {"udp://:10110", true, Kind::kUdp, "", 10110, "", "udp://:10110"},
      {"udp://127.0.0.1:10110", true, Kind::kUdp, "127.0.0.1", 10110, "", "udp://127.0.0.1:10110"},
      {"file:/tmp/a,b.nmea", true, Kind::kFile, "", 0, "/tmp/a,b.nmea", "file:/tmp/a,b.nmea"},
      {"file:log.nmea:,4800,N,8,1", true, Kind::kFile, "", 0, "log.nmea", "file:log.nmea"},
      {"file:", false, Kind::kFile, "", 0, "", ""},
      {"tcp://host", false, Kind::kTcp, "", 0, "", ""},
      {"tcp://:2000", false, Kind::kTcp, "", 0, "", ""},
      {"tcp://host:0", false, Kind::kTcp, "", 0, "", ""},
      {"udp://:65536", false, Kind::kUdp, "", 0, "", ""},
      {"udp://:port", false, Kind::kUdp, "", 0, "", ""},
      {"gpsd://[::1", false, Kind::kGpsd, "", 0, "", ""},
      {"gdl90", true, Kind::kGdl90, "", 4000, "", "gdl90://:4000"},
      {"GDL90:,4800,N,8,1", true, Kind::kGdl90, "", 4000, "", "gdl90://:4000"},
      {"gdl90://:4001", true, Kind::kGdl90, "", 4001, "", "gdl90://:4001"},
      {"gdl90://192.168.10.2", true, Kind::kGdl90, "192.168.10.2", 4000, "", "gdl90://192.168.10.2:4000"},
      {"gdl90://:0", false, Kind::kGdl90, "", 0, "", ""},
      {"tcp://a/b:20", false, Kind::kTcp, "", 0, "", ""},
  };
  for (const Case& c : cases) {
    std::string error;
    std::optional<PortName> name = ParsePortName(c.setting, error);
    // ASSERT, because `name` is dereferenced below and holds nothing after a failed parse.
    ASSERT_EQ(name.has_value(), c.valid) << c.setting;
    // For a refused setting only the presence of an error text is checked; the other columns of
    // its row are not compared.
    if (!c.valid) {
      EXPECT_FALSE(error.empty()) << c.setting;
      continue;
    }
    EXPECT_EQ(name->kind, c.kind) << c.setting;
    EXPECT_EQ(name->host, c.host) << c.setting;
    EXPECT_EQ(name->port, c.port) << c.setting;
    EXPECT_EQ(name->path, c.path) << c.setting;
    EXPECT_EQ(name->Text(), c.text) << c.setting;
  }
}

TEST(PortNameTest, OnlySerialNamesGainLineSettings) {
  EXPECT_EQ(PortSettingFor("COM3", 9600), "COM3:,9600,N,8,1");
  EXPECT_EQ(PortSettingFor("/dev/ttyUSB0", 4800), "/dev/ttyUSB0:,4800,N,8,1");
  // Line settings already in the name win over the baud argument: 38400 stays although 4800 is
  // passed.
  EXPECT_EQ(PortSettingFor("COM3:,38400,N,8,1", 4800), "COM3:,38400,N,8,1");
  EXPECT_EQ(PortSettingFor("gpsd", 4800), "gpsd");
  EXPECT_EQ(PortSettingFor("udp://:10110", 4800), "udp://:10110");
  EXPECT_EQ(PortSettingFor("file:x.nmea", 4800), "file:x.nmea");
}

}  // namespace
}  // namespace kestra
