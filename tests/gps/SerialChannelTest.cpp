/*
 * Exercises a serial port from raw bytes up to whole lines handed to a listener, and the opening
 * and closing of the device below it. The first tests feed LineAssembler and ReadFailureCount
 * directly, so that chunk borders and error sequences are exact. The fixture then puts a channel
 * on a pseudo-terminal: bytes sent from the far end are read on the channel's own thread and end
 * up in a LineCollector, on which a test waits before it compares anything. A channel is opened,
 * given its listener and then started, in that order. The SerialDevice tests list, name and open
 * devices, with temporary folders in place of the system's.
 */
#include "gps/SerialChannel.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

#include "core/SettingsStore.h"
#include "gps/LineAssembler.h"
#include "gps/ReadFailureCount.h"
#include "gps/PseudoTerminal.h"
#include "gps/LineCollector.h"
#include "platform/SerialDevice.h"
#include "support/TempFolder.h"

namespace kestra {
namespace {

// Both sentences are kept without their CR LF, because extracted lines come without it; each test
// adds the terminator where it wants one. This one is 65 characters long, the next 68.
const std::string kGga = "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47";
const std::string kRmc = "$GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A";

// ---- cutting the input into lines, without a port ----

std::vector<std::string> Drain(LineAssembler& rx) {
  // Takes lines out until the assembler has none complete. An overlong line leaves a marker in the
  // result, so a test sees its place among the others, and a partial line stays behind in `rx` for
  // the next Append.
  std::vector<std::string> lines;
  char out[SerialChannel::kMaxLine];
  for (;;) {
    int n = rx.ExtractLine(out, SerialChannel::kMaxLine);
    if (n == LineAssembler::kNothing) break;
    lines.push_back(n == LineAssembler::kTooLong ? "<too long>" : std::string(out, static_cast<size_t>(n)));
  }
  return lines;
}

TEST(LineAssemblerTest, KeepsAPartialSentenceUntilItsTerminator) {
  LineAssembler rx;
  std::string chunk = kGga + "\r\n" + kRmc.substr(0, 30);
  rx.Append(chunk.data(), static_cast<int>(chunk.size()));
  EXPECT_EQ(Drain(rx), std::vector<std::string>{kGga});
  // The CR and the LF arrive in separate chunks, so the assembler has to match a terminator that
  // is split between two Appends.
  std::string rest = kRmc.substr(30) + "\r";
  rx.Append(rest.data(), static_cast<int>(rest.size()));
  EXPECT_TRUE(Drain(rx).empty()) << "a lone CR is no terminator";
  rx.Append("\n", 1);
  EXPECT_EQ(Drain(rx), std::vector<std::string>{kRmc});
}

TEST(LineAssemblerTest, OverlongLineIsReportedAndTheNextOneStillComes) {
  LineAssembler rx;
  std::string chunk = std::string(200, 'x') + "\r\n" + kGga + "\r\n";
  rx.Append(chunk.data(), static_cast<int>(chunk.size()));
  EXPECT_EQ(Drain(rx), (std::vector<std::string>{"<too long>", kGga}));
  // 159 characters still pass as a line, while the 200 above do not. The text must come out
  // complete, without its CR LF.
  std::string exact = std::string(159, 'y') + "\r\n";
  rx.Append(exact.data(), static_cast<int>(exact.size()));
  EXPECT_EQ(Drain(rx), std::vector<std::string>{std::string(159, 'y')});
}

TEST(LineAssemblerTest, OverflowDiscardsUpToTheNextTerminatorEvenAcrossChunks) {
  LineAssembler rx;
  // 1100 bytes without a terminator, in chunks of 500: the third chunk overflows.
  std::string junk(500, 'j');
  // Two chunks make 1000 bytes, which still fit. The tail brings 100 more and a CR, 1101 in all,
  // and that overflows and empties the buffer.
  rx.Append(junk.data(), 500);
  rx.Append(junk.data(), 500);
  EXPECT_FALSE(rx.Resyncing());
  std::string tail = std::string(100, 'j') + "\r";
  rx.Append(tail.data(), static_cast<int>(tail.size()));
  EXPECT_TRUE(rx.Resyncing());
  EXPECT_EQ(rx.Count(), 0);
  // The terminator's LF comes in the next chunk, followed by a whole sentence.
  std::string next = "\n" + kGga + "\r\n";
  // The CR was the last byte thrown away, so the assembler must remember it for this LF to end the
  // resync. If it forgot, it would discard up to the next CR LF, which is the sentence's own, and
  // the sentence would be lost.
  rx.Append(next.data(), static_cast<int>(next.size()));
  EXPECT_FALSE(rx.Resyncing());
  EXPECT_EQ(Drain(rx), std::vector<std::string>{kGga});
}

TEST(LineAssemblerTest, TheBufferHoldsExactlyItsCapacity) {
  constexpr int kCap = LineAssembler::kCapacity;
  // {bytes already waiting, bytes of the next chunk, whether that chunk overflows}
  struct Case {
    int before, chunk;
    bool overflows;
  };
  // Each limit is tried from both sides: kCap - 24 + 24 fills the buffer exactly and is kept, one
  // byte more overflows. An empty chunk on a full buffer is no overflow.
  const Case cases[] = {{kCap - 24, 24, false}, {kCap - 24, 25, true}, {0, kCap, false},
                        {1, kCap, true},        {kCap, 0, false},      {kCap, 1, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.before << " + " << c.chunk);
    LineAssembler rx;
    // Long enough for the larger of the two Appends, as both read from its start.
    const std::string junk(static_cast<size_t>(std::max(c.before, c.chunk)), 'j');
    rx.Append(junk.data(), c.before);
    rx.Append(junk.data(), c.chunk);
    EXPECT_EQ(rx.Resyncing(), c.overflows);
    // An overflow throws away the bytes that were already waiting as well as the new chunk, so the
    // count drops to 0.
    EXPECT_EQ(rx.Count(), c.overflows ? 0 : c.before + c.chunk);
  }
  // A sentence that ends exactly at the last byte of the buffer still comes whole.
  LineAssembler rx;
  // The 4 are the two CR LF pairs, which makes filler, sentence and terminators add up to kCap.
  // The filler itself is far over the line limit and so comes out as too long.
  const std::string filler(static_cast<size_t>(kCap) - kGga.size() - 4, 'f');
  const std::string full = filler + "\r\n" + kGga + "\r\n";
  ASSERT_EQ(static_cast<int>(full.size()), kCap);
  rx.Append(full.data(), kCap);
  EXPECT_FALSE(rx.Resyncing());
  EXPECT_EQ(Drain(rx), (std::vector<std::string>{"<too long>", kGga}));
}

TEST(ReadFailureCountTest, SixthErrorInARowOrAnUnpluggedDeviceFails) {
  using V = ReadFailureCount::Verdict;
  ReadFailureCount count;
  // Runs kLimit - 1 errors, each of which only ends the pass. The EAGAIN that follows neither adds
  // to the count nor clears it, so the next EPROTO is number kLimit and fails.
  for (int i = 1; i < ReadFailureCount::kLimit; ++i) EXPECT_EQ(count.OnError(EPROTO), V::kEndPass) << i;
  EXPECT_EQ(count.OnError(EAGAIN), V::kRetry) << "retries do not count";
  EXPECT_EQ(count.OnError(EPROTO), V::kFailed);

  ReadFailureCount interrupted;
  for (int i = 0; i < 5; ++i) interrupted.OnError(EPROTO);
  interrupted.OnSuccess();
  EXPECT_EQ(interrupted.OnError(EPROTO), V::kEndPass) << "a good read starts the count again";

  // A new counter for each code shows that these fail at the very first error, without the count.
  for (int unplugged : {EIO, ENXIO, ENODEV}) EXPECT_EQ(ReadFailureCount().OnError(unplugged), V::kFailed);
}

// ---- the channel on a real pseudo-terminal ----

class SerialChannelTest : public ::testing::Test {
 protected:
  // Receive activity is kept by the class and not by one channel, so it is cleared here lest a
  // test start with what an earlier one received. A failed ASSERT in SetUp makes GoogleTest skip
  // the test body.
  void SetUp() override {
    ASSERT_TRUE(pty.Ok());
    SerialChannel::ForgetReceiveActivity();
  }
  std::unique_ptr<ProfileStore> Profile() { return std::make_unique<ProfileStore>(dir.File("profile.ini")); }

  test::TempFolder dir;
  // Profile() uses `dir`, so `dir` must stay declared above this member: members are initialised
  // in the order of their declaration.
  SettingsStore settings{Profile()};
  ManualTickClock clock{100000};
  test::PseudoTerminal pty;
  test::LineCollector lines;  // outlives the channel that calls it
  SerialChannel channel{&settings, clock};

  // The ASSERT leaves only this helper when opening fails; the calling test goes on and fails at
  // its own checks. The listener is set before the reader starts, so that no line can arrive while
  // there is none.
  void OpenAndListen(int baud = 4800) {
    ASSERT_EQ(channel.Open(pty.Setting(baud)), "");
    channel.SetListener(&lines);
    channel.StartReader();
  }
};

TEST_F(SerialChannelTest, BytesOnTheLineArriveAsLinesEvenWhenSplit) {
  OpenAndListen();
  EXPECT_EQ(channel.DeviceName(), pty.SlavePath());
  ASSERT_TRUE(pty.Send(kGga + "\r\n" + kRmc.substr(0, 20)));
  // Waiting here makes sure the first 20 characters of the second sentence were sent well apart
  // from the rest. The counts given to WaitFor are totals since the start, not new lines.
  ASSERT_TRUE(lines.WaitFor(1));
  ASSERT_TRUE(pty.Send(kRmc.substr(20) + "\r\n" + std::string(200, 'z') + "\r\nASTRAL\r\n"));
  ASSERT_TRUE(lines.WaitFor(3));
  // The 200-character line is dropped without a call to the listener, unlike in the assembler
  // tests, where it leaves a marker.
  EXPECT_EQ(lines.Lines(), (std::vector<std::string>{kGga, kRmc, "ASTRAL"}));
}

TEST_F(SerialChannelTest, BlankLinesDoNotHoldBackTheLinesAfterThem) {
  OpenAndListen();
  ASSERT_TRUE(pty.Send(kGga + "\r\n\r\n" + kRmc + "\r\n"));
  ASSERT_TRUE(lines.WaitFor(2));
  EXPECT_EQ(lines.Lines(), (std::vector<std::string>{kGga, kRmc}));
}

TEST_F(SerialChannelTest, ElevenHundredBytesWithoutTerminatorCostOnlyThemselves) {
  OpenAndListen();
  ASSERT_TRUE(pty.Send(std::string(1100, 'k')));
  ASSERT_TRUE(pty.Send("tail of junk\r\n" + kGga + "\r\n"));
  ASSERT_TRUE(lines.WaitFor(1));
  std::vector<std::string> got = lines.Lines();
  EXPECT_EQ(got.back(), kGga);
  // The long run and the tail after it both contain a 'k' and the sentence has none, so either
  // piece of junk would be noticed.
  for (const std::string& line : got) EXPECT_EQ(line.find('k'), std::string::npos) << "junk delivered";
}

TEST_F(SerialChannelTest, ClosingTheOtherEndFailsTheChannelAndCloseRecovers) {
  OpenAndListen();
  ASSERT_TRUE(pty.Send(kGga + "\r\n"));
  ASSERT_TRUE(lines.WaitFor(1));
  pty.CloseMaster();
  // The failure is noticed on the reader's thread, hence the wait. It only raises a flag: the
  // device stays open, and Close() is what clears the flag and the device name.
  ASSERT_TRUE(channel.WaitForFailure(5000));
  EXPECT_TRUE(channel.Failed());
  EXPECT_TRUE(channel.IsOpen()) << "the supervision closes it";
  channel.Close();
  EXPECT_FALSE(channel.IsOpen());
  EXPECT_FALSE(channel.Failed());
  EXPECT_EQ(channel.DeviceName(), "");
}

TEST_F(SerialChannelTest, WritesReachTheOtherEndInOrderIncludingFromInsideOnLine) {
  // A listener that answers from the I/O thread, as the "ASTRAL" reply does.
  struct Answering : ISerialListener {
    // Write is called here on the thread that delivers lines, so it must not wait for that thread
    // to do something first.
    void OnLine(SerialChannel& ch, const char*, int) override { ch.Write("PONG\r\n", 6); }
  } answering;
  ASSERT_EQ(channel.Open(pty.Setting()), "");
  channel.SetListener(&answering);
  channel.StartReader();
  for (int i = 0; i < 3; ++i) channel.Write("$PSRF103,05,00,00,01*21\r\n", 25);
  // The sentence contains no '!', so this byte marks the end of the output, and its arrival last
  // shows that Write and WriteByte keep one common order.
  channel.WriteByte('!');
  std::string once = "$PSRF103,05,00,00,01*21\r\n";
  EXPECT_EQ(pty.ReceiveUntil("!"), once + once + once + "!");
  ASSERT_TRUE(pty.Send("PING\r\n"));
  EXPECT_EQ(pty.ReceiveUntil("PONG\r\n"), "PONG\r\n");
  // `channel` belongs to the fixture and outlives the local `answering`, so a reader still running
  // at the end of the test could call a destroyed object.
  channel.Close();  // before the listener goes
}

TEST_F(SerialChannelTest, LineIsRawEightNoneOneWhateverTheSettingSays) {
  // Asks for even parity, 7 data bits and 2 stop bits; of the setting only the device and the baud
  // rate take effect.
  ASSERT_EQ(channel.Open(pty.SlavePath() + ":,4800,E,7,2"), "");
  termios t = pty.SlaveSettings();
  EXPECT_EQ(t.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
  EXPECT_EQ(t.c_cflag & (PARENB | CSTOPB | CRTSCTS), 0u);
  // ICRNL would turn each CR into LF and so destroy the CR LF that ends a line; IXON and IXOFF
  // would give two byte values a meaning as flow control.
  EXPECT_EQ(t.c_iflag & (IXON | IXOFF | ICRNL), 0u);
  // ICANON would hold bytes back until a line end, and ECHO would send everything received back to
  // the device.
  EXPECT_EQ(t.c_lflag & (ICANON | ECHO), 0u);
  EXPECT_EQ(cfgetispeed(&t), static_cast<speed_t>(B4800));
  EXPECT_EQ(channel.Baud(), 4800);
}

TEST_F(SerialChannelTest, SettingStringsAndTheirErrors) {
  // An empty `result` means the port opens; `baud` is compared only then.
  struct Case {
    std::string setting;
    std::string result;
    int baud;
  };
  // Text behind the digits of the baud rate is ignored, so "9600x" gives 9600. The comma after the
  // colon is required, which is why "COM1:4800" is refused. COM123456789012 has 15 characters, two
  // over the limit its message states.
  const Case cases[] = {
      {pty.SlavePath() + ":,9600x", "", 9600},
      {pty.SlavePath() + ":,115200,N,8,1", "", 115200},
      {pty.SlavePath() + ":,14400,N,8,1", "", 14400},
      {pty.SlavePath() + ":,1200,N,8,1", "", 1200},
      {pty.SlavePath() + ":,300,N,8,1", "Unsupported baud", 0},
      {"COM1:4800", "Bad setting!\nexpected COM1:,4800,N,8,1 or /dev/ttyUSB0:,4800,N,8,1", 0},
      {"COM123456789012:,4800",
       "Bad setting!\nthe device name COM123456789012 is too long for a port setting (13 characters at most): "
       "add the line Ports.COM1=COM123456789012 to kestra.ini and give COM1 instead",
       0},
      {"/dev/nope:,4800", "Invalid Port", 0},
      {"COM99:,4800,N,8,1", "Invalid Port", 0},
      {"LPT1:,4800,N,8,1", "Invalid Port", 0},
  };
  for (const Case& c : cases) {
    // A new channel for each case: its destructor has to release the port, since the next case may
    // open the same pseudo-terminal again.
    SerialChannel ch(&settings, clock);
    EXPECT_EQ(ch.Open(c.setting), c.result) << c.setting;
    EXPECT_EQ(ch.IsOpen(), c.result.empty()) << c.setting;
    if (c.result.empty()) {
      EXPECT_EQ(ch.Baud(), c.baud) << c.setting;
      // The setting is kept as it was given, "9600x" included, and not rebuilt from the parsed
      // values.
      EXPECT_EQ(ch.Setting(), c.setting);
    }
  }
}

TEST_F(SerialChannelTest, AFileThatIsNoTerminalIsAPortBeingUsed) {
  // Names of 15 characters or more are refused, so the file is reached through Ports.COMn.
  test::TempFolder files;
  // The file exists and can be reached, unlike /dev/nope above, so the answer differs from
  // "Invalid Port".
  settings.SetString("Ports", "COM7", files.Write("plain", "x"), true);
  EXPECT_EQ(channel.Open("COM7:,4800,N,8,1"), "Port Being Used");
  EXPECT_FALSE(channel.IsOpen());
}

TEST_F(SerialChannelTest, APortIsNeverShared) {
  OpenAndListen();
  // A channel that is already open refuses with the bare message; the longer one, naming the
  // device, comes when a different holder has it.
  EXPECT_EQ(channel.Open(pty.Setting()), "Port already open!");
  SerialChannel other(&settings, clock);
  // Another holder of the device is named, with what to do.
  EXPECT_EQ(other.Open(pty.Setting()), "Port already open!\n" + pty.SlavePath() +
                                           " is in use by another program: close it or choose another port");
  channel.Close();
  EXPECT_EQ(other.Open(pty.Setting()), "") << "free again once closed";
}

TEST_F(SerialChannelTest, ComNamesResolveThroughThePortsEntries) {
  settings.SetString("Ports", "COM12", pty.SlavePath(), true);
  ASSERT_EQ(channel.Open("COM12:,4800,N,8,1"), "");
  EXPECT_EQ(channel.DeviceName(), pty.SlavePath());
  // The number is taken from the COM name, while DeviceName gives the path the name led to.
  EXPECT_EQ(channel.PortNumber(), 12);
}

TEST_F(SerialChannelTest, ReceivingNeedsMoreThanTwoBytesAndHoldsFiveSeconds) {
  OpenAndListen();
  EXPECT_FALSE(channel.IsReceiving());
  ASSERT_TRUE(pty.Send("ab\r\n" + kGga + "\r\n"));
  ASSERT_TRUE(lines.WaitFor(2));
  EXPECT_TRUE(channel.IsReceiving());
  // The check at tick 100000 found 71 new bytes and holds the answer until 105000. The check at
  // 104999 is still true but, with nothing new received, does not extend the hold, so one tick
  // later it is over.
  clock.Advance(4999);
  EXPECT_TRUE(channel.IsReceiving()) << "held after the check that found activity";
  clock.Advance(1);
  EXPECT_FALSE(channel.IsReceiving());
  ASSERT_TRUE(pty.Send("ab\r\n"));
  ASSERT_TRUE(lines.WaitFor(3));
  EXPECT_TRUE(channel.IsReceiving()) << "4 bytes arrived";
}

TEST(SerialDeviceTest, ComNumbersFollowTheDeviceGroupsInNumericOrder) {
  test::TempFolder dev, sys;
  // ttyUSBx has no number and tty0 belongs to none of the listed groups, so neither may appear.
  // ttyUSB2 must come before ttyUSB10, which an order by characters would reverse.
  for (const char* name : {"ttyS1", "ttyUSB10", "ttyS0", "ttyACM0", "ttyUSB2", "rfcomm0", "ttyUSBx", "tty0", "ttyS2"})
    dev.Write(name, "");
  // A ttyS node is listed only with a type other than 0: ttyS1 has type 0 and ttyS2 has no type
  // entry at all, so only ttyS0 remains.
  sys.Write("ttyS0/type", "4\n");
  sys.Write("ttyS1/type", "0\n");  // a node without a UART behind it
  std::string d = dev.Path();
  // Drops the separator at the end of the folder's path, so that the names joined with "/" below
  // match exactly.
  d.pop_back();
  std::string s = sys.Path();
  s.pop_back();
  EXPECT_EQ(ListSerialDevices(d, s), (std::vector<std::string>{d + "/ttyUSB2", d + "/ttyUSB10", d + "/ttyACM0",
                                                               d + "/rfcomm0", d + "/ttyS0"}));
}

TEST(SerialDeviceTest, DevicesWithAStableNameComeFirst) {
  test::TempFolder dev, sys;
  for (const char* name : {"ttyUSB0", "ttyUSB1", "ttyACM0", "ttyS0"}) dev.Write(name, "");
  dev.MakeFolder("serial/by-id");
  // The GPS on ttyACM0 and the FLARM adapter on ttyUSB1 have stable names; ttyUSB0 has none.
  ASSERT_EQ(::symlink("../../ttyUSB1", dev.File("serial/by-id/usb-FTDI_FT232R_USB_UART_A1-if00-port0").c_str()), 0);
  ASSERT_EQ(::symlink("../../ttyACM0", dev.File("serial/by-id/usb-u-blox_AG_u-blox_7_GPS_GNSS_Receiver-if00").c_str()), 0);
  ASSERT_EQ(::symlink("../../ttyUSB9", dev.File("serial/by-id/usb-gone-if00").c_str()), 0);  // unplugged
  sys.Write("ttyS0/type", "4\n");
  std::string d = dev.Path();
  d.pop_back();
  std::string s = sys.Path();
  s.pop_back();
  // By group alone ttyUSB0 would be first; the two devices with links go ahead of it. The result
  // holds the device paths and not the link names, and the link whose target does not exist adds
  // nothing.
  EXPECT_EQ(ListSerialDevices(d, s), (std::vector<std::string>{d + "/ttyUSB1", d + "/ttyACM0", d + "/ttyUSB0",
                                                               d + "/ttyS0"}));
}

TEST(SerialDeviceTest, TheProductNameOfTheUsbDeviceBehindATty) {
  test::TempFolder dev, sys;
  dev.Write("ttyACM0", "");
  dev.Write("ttyS0", "");
  // Laid out as in sysfs: the tty's `device` link leads to the USB interface's folder, and the
  // product name is in the folder above it, that of the USB device.
  sys.MakeFolder("usb1/1-1/1-1:1.0");
  sys.Write("usb1/1-1/product", "u-blox 7 - GPS/GNSS Receiver\n");
  sys.MakeFolder("ttyACM0");
  ASSERT_EQ(::symlink("../usb1/1-1/1-1:1.0", sys.File("ttyACM0/device").c_str()), 0);
  std::string s = sys.Path();
  s.pop_back();
  // The line end of the product file is removed. A tty with no entry under `s`, or one that does
  // not exist, gives an empty string.
  EXPECT_EQ(SerialDeviceProduct(dev.File("ttyACM0"), s), "u-blox 7 - GPS/GNSS Receiver");
  EXPECT_EQ(SerialDeviceProduct(dev.File("ttyS0"), s), "");
  EXPECT_EQ(SerialDeviceProduct(dev.File("missing"), s), "");
}

// A device another program holds is not opened: a lock file of a live process keeps it from
// being touched at all, another program's exclusive use (which root could override) is
// respected.
TEST(SerialDeviceTest, ADeviceAnotherProgramHoldsIsNotOpened) {
  test::PseudoTerminal pty;
  test::TempFolder locks;
  // Lock files are named after the last part of the device path, so for /dev/pts/3 the file is
  // LCK..3.
  const std::string name = std::filesystem::path(pty.SlavePath()).filename().string();
  std::string folder = locks.Path();
  folder.pop_back();
  struct Case {
    const char* what;
    std::string content;
    bool busy;
  };
  // Process 1 exists on every running Linux system, and 2147483646 is above the highest process
  // number Linux gives out, so neither case depends on what else is running.
  const Case cases[] = {
      {"a live process's lock (HDB: ten digits)", "         1\n", true},
      {"a lock of this very process", std::to_string(::getpid()) + "\n", false},
      {"a stale lock of a process that has gone", "2147483646\n", false},
      {"an empty lock file", "", false},
  };
  for (const Case& c : cases) {
    locks.Write("LCK.." + name, c.content);
    SerialOpenResult opened = OpenSerialDevice(pty.SlavePath(), {folder});
    EXPECT_EQ(opened.error == SerialOpenError::kBusy, c.busy) << c.what;
    EXPECT_EQ(opened.fd >= 0, !c.busy) << c.what;
    if (opened.fd >= 0) {
      // The caller owns the descriptor: the saved line settings have to go back while it is still
      // open, and only then is it closed.
      RestoreSerialLine(opened.fd, opened.saved);
      ::close(opened.fd);
    }
  }
  // With the lock file gone, the refusal below can come only from the exclusive hold.
  std::filesystem::remove(locks.File("LCK.." + name));
  ASSERT_TRUE(pty.HoldExclusively());
  SerialOpenResult held = OpenSerialDevice(pty.SlavePath(), {folder});
  EXPECT_EQ(held.error, SerialOpenError::kBusy) << "in exclusive use by another program";
  EXPECT_EQ(held.fd, -1);
}

TEST_F(SerialChannelTest, TheLineIsLeftAsItWasFound) {
  termios before = pty.SlaveSettings();
  ::cfsetispeed(&before, B1200);
  ::cfsetospeed(&before, B1200);
  // 1200 baud with ICANON and ECHO differs from what opening sets, so a line that was not put back
  // would show.
  before.c_lflag |= ICANON | ECHO;
  pty.SetSlaveSettings(before);
  // Read back because the terminal may not keep every value as given; the comparison is with what
  // it really held before the channel opened.
  before = pty.SlaveSettings();
  ASSERT_EQ(channel.Open(pty.Setting(9600)), "");
  const termios open = pty.SlaveSettings();
  EXPECT_EQ(::cfgetispeed(&open), B9600);
  EXPECT_EQ(open.c_lflag & (ICANON | ECHO), 0u) << "raw while Kestra reads it";
  channel.Close();
  const termios after = pty.SlaveSettings();
  EXPECT_EQ(::cfgetispeed(&after), B1200);
  EXPECT_EQ(after.c_iflag, before.c_iflag);
  EXPECT_EQ(after.c_oflag, before.c_oflag);
  EXPECT_EQ(after.c_cflag, before.c_cflag);
  EXPECT_EQ(after.c_lflag, before.c_lflag);
  EXPECT_EQ(channel.Open(pty.Setting(9600)), "") << "and free for the next one";
}

}  // namespace
}  // namespace kestra
