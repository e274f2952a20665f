/*
 * Runs one receiver port, either a serial device or an endpoint such as a network connection,
 * behind the same open, write and close calls. After Open, StartReader starts an I/O thread that
 * polls the port, gathers bytes into lines, hands them to the listener and sends queued writes.
 * Other threads only queue bytes under `txLock_` and wake that thread through an eventfd.
 * `bufferLock_` guards the received bytes and `listenerLock_` the listener. A failed port stays
 * open but is no longer read until Close, which joins the thread before it releases the port.
 */
#include "gps/SerialChannel.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>

#include "core/Numbers.h"
#include "core/ProcessState.h"
#include "gps/GpsTexts.h"
#include "gps/ISerialListener.h"
#include "gps/PortEndpoint.h"
#include "gps/PortEndpoints.h"
#include "gps/PortName.h"
#include "gps/ReadFailureCount.h"
#include "platform/SerialDevice.h"

namespace kestra {

namespace {

constexpr int kMaxPortName = static_cast<int>(kMaxSerialSettingName);
// Limits the bytes that wait in `txPending_`, so a port that takes nothing cannot make the queue
// grow without end.
constexpr size_t kMaxPendingWrite = 64 * 1024;
constexpr int kReceiveHoldMs = 5000;

std::string Format(const char* pattern, const std::string& text) {
  char out[512];
  std::snprintf(out, sizeof out, pattern, text.c_str());
  return out;
}

std::string Format(const char* pattern, int number) {
  char out[64];
  std::snprintf(out, sizeof out, pattern, number);
  return out;
}

// The baud rates a setting may name, tried in this order against the start of its text.
int SettingBaud(const std::string& afterComma) {
  static const char* const kRates[] = {"9600", "4800", "2400", "14400", "19200",
                                       "38400", "57600", "115200", "1200"};
  // The text must only begin with a rate, so "4800,N,8,1" gives 4800. No rate in the list is the
  // beginning of another, so the order does not change the result. 0 means that none matched.
  for (const char* rate : kRates) {
    if (afterComma.compare(0, std::char_traits<char>::length(rate), rate) == 0)
      return ParseInt(rate);
  }
  return 0;
}

// "COM12" (any letter case) gives 12; 0 for other names.
int ComNumber(const std::string& name) {
  if (name.size() < 4 || std::toupper(static_cast<unsigned char>(name[0])) != 'C' ||
      std::toupper(static_cast<unsigned char>(name[1])) != 'O' ||
      std::toupper(static_cast<unsigned char>(name[2])) != 'M')
    return 0;
  int n = 0;
  for (size_t i = 3; i < name.size(); ++i) {
    // The test on `n` comes before the multiplication: at most 9999 is carried on, so the number
    // ends at 99999 at the highest and cannot overflow.
    if (!std::isdigit(static_cast<unsigned char>(name[i])) || n > 9999) return 0;
    n = n * 10 + (name[i] - '0');
  }
  return n;
}

}  // namespace

SerialChannel::SerialChannel(SettingsStore* settings, const TickClock& clock)
    : settings_(settings), clock_(clock) {}

SerialChannel::~SerialChannel() { Close(); }

// Turns "COM3:" or a path into a device name. A path is taken as it is; a COM number goes first to
// its "Ports.COMn" entry and then to the n-th serial device listed. The result may also name a
// network port when the entry does, so callers parse it again. Empty with `error` set when nothing
// fits.
std::string SerialChannel::ResolveDevice(const std::string& portName, std::string& error) {
  std::string name = portName;
  if (!name.empty() && name.back() == ':') name.pop_back();
  if (!name.empty() && name.front() == '/') return name;
  int com = ComNumber(name);
  if (com <= 0) {
    error = gpstext::kInvalidPort;
    return {};
  }
  SettingsStore& store = settings_ ? *settings_ : Settings();
  // Looked up without creating the entry, so kestra.ini gains no empty COMn lines.
  const auto& entries = store.Entries();
  if (auto it = entries.find("Ports.COM" + std::to_string(com)); it != entries.end() && !it->second.empty())
    return it->second;
  std::vector<std::string> devices = ListSerialDevices();
  if (static_cast<size_t>(com) > devices.size()) {
    error = gpstext::kInvalidPort;
    return {};
  }
  // COM numbers start at 1 and the list at 0: COM1 is the first device.
  return devices[static_cast<size_t>(com) - 1];
}

// Returns an empty string on success, else the text to show. The members are set only after each
// step has succeeded, so a failed Open leaves the channel closed and it can be tried again.
std::string SerialChannel::Open(const std::string& setting) {
  if (IsOpen()) return gpstext::kPortAlreadyOpen;
  std::string nameError;
  std::optional<PortName> name = ParsePortName(setting, nameError);
  if (!name) return nameError;
  if (name->kind != PortName::Kind::kSerial) return OpenEndpoint(*name, setting);
  size_t comma = setting.find(',');
  // The comma may stand at index 14 at most. "/dev/ttyUSB0:,4800,N,8,1" has it at 13 and passes.
  if (comma == std::string::npos || comma >= static_cast<size_t>(kMaxPortName)) {
    std::string help = PortNameTooLong(setting);
    return std::string(gpstext::kBadSetting) + "\n" + (help.empty() ? gpstext::kBadSettingForm : help);
  }

  std::string error;
  std::string device = ResolveDevice(setting.substr(0, comma), error);
  if (device.empty()) return error;
  if (auto mapped = ParsePortName(device, nameError); mapped && mapped->kind != PortName::Kind::kSerial)
    return OpenEndpoint(*mapped, setting);  // "Ports.COM2=gpsd" and the like

  SerialOpenResult opened = OpenSerialDevice(device);
  switch (opened.error) {
    case SerialOpenError::kNone: break;
    case SerialOpenError::kNotFound: return gpstext::kInvalidPort;
    case SerialOpenError::kBusy:
      return gpstext::kPortAlreadyOpen + "\n" + gpstext::FormatText(gpstext::kPortHeldElsewhere, device);
    case SerialOpenError::kNoDevice: return gpstext::kNonExistentPort;
    case SerialOpenError::kNoPermission: return Format(gpstext::kNoPermission, device);
    case SerialOpenError::kNotSerial: return gpstext::kPortBeingUsed;
    default: return Format(gpstext::kPortOpenFailed, opened.systemError);
  }

  int baud = SettingBaud(setting.substr(comma + 1));
  if (baud == 0) {
    // The line settings are put back before the close, as the descriptor is needed for that.
    RestoreSerialLine(opened.fd, opened.saved);
    ::close(opened.fd);
    return gpstext::kUnsupportedBaud;
  }
  if (!ConfigureSerialLine(opened.fd, baud)) {
    // Saved first, because the two calls below may change errno.
    int e = errno;
    RestoreSerialLine(opened.fd, opened.saved);
    ::close(opened.fd);
    return Format(gpstext::kPortOpenFailed, e);
  }

  port_ = opened.fd;
  savedLine_ = opened.saved;
  baud_ = baud;
  deviceName_ = device;
  const std::string product = SerialDeviceProduct(device);
  deviceLabel_ = product.empty() ? device : device + ", " + product;
  setting_ = setting;
  size_t m = setting.find('M');
  portNumber_ = m == std::string::npos ? 0 : ParseInt(std::string_view(setting).substr(m + 1));
  return {};
}

std::string SerialChannel::OpenEndpoint(const PortName& name, const std::string& setting) {
  std::string error;
  std::unique_ptr<PortEndpoint> endpoint = OpenPortEndpoint(name, error, trafficFeed_);
  if (!endpoint) return error;
  {
    MutexLock lock(txLock_);
    // The greeting is queued before anyone can write, so it goes out ahead of other bytes, whether
    // the I/O thread sends it or the first Write does.
    txPending_ = endpoint->Greeting();
    port_ = endpoint->Fd();
    endpoint_ = std::move(endpoint);
  }
  baud_ = 0;
  deviceName_ = name.kind == PortName::Kind::kFile ? name.path : name.Address();
  deviceLabel_ = deviceName_;
  setting_ = setting;
  portNumber_ = 0;
  return {};
}

// Tells which port a setting leads to without opening it, following a "Ports.COMn" entry as Open
// does. A serial setting comes back as parsed, not as the device behind it. nullopt when the name
// is malformed or its device cannot be found.
std::optional<PortName> SerialChannel::NamedPort(const std::string& setting) {
  std::string error;
  std::optional<PortName> name = ParsePortName(setting, error);
  size_t comma = setting.find(',');
  if (!name || name->kind != PortName::Kind::kSerial || comma == std::string::npos) return name;
  std::string device = ResolveDevice(setting.substr(0, comma), error);
  if (device.empty()) return std::nullopt;
  std::optional<PortName> mapped = ParsePortName(device, error);
  return mapped && mapped->kind != PortName::Kind::kSerial ? mapped : name;
}

std::string SerialChannel::PortProblem() const { return endpoint_ ? endpoint_->Problem() : std::string(); }

// Both branches follow ::read, with -1 and errno on failure, so ReadPass can treat them alike.
// Close joins the I/O thread before it drops `endpoint_` or `port_`, so neither changes during a
// read.
ssize_t SerialChannel::ReadPort(char* out, size_t capacity) {
  return endpoint_ ? endpoint_->Read(out, capacity) : ::read(port_, out, capacity);
}

ssize_t SerialChannel::WritePort(const char* bytes, size_t length) {
  return endpoint_ ? endpoint_->Write(bytes, length) : ::write(port_, bytes, length);
}

void SerialChannel::StartReader() {
  if (!IsOpen() || thread_.joinable()) return;
  {
    // Write and Wake test `wakeFd_` under this lock to decide whether there is a thread to wake.
    MutexLock lock(txLock_);
    wakeFd_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  }
  // Cleared before the thread starts; a value left by an earlier Close would end Run at once.
  stop_ = false;
  thread_ = std::thread([this] { Run(); });
}

void SerialChannel::SetListener(ISerialListener* listener) {
  MutexLock lock(listenerLock_);
  listener_ = listener;
}

// The order matters: the listener goes first, then the thread is stopped and joined, and only then
// are the descriptors closed that it was using. Since it joins the I/O thread, it must not be
// called from OnLine, which runs on that thread. On a closed channel it just clears the buffer and
// the flags.
void SerialChannel::Close() {
  SetListener(nullptr);
  if (IsOpen()) {
    if (thread_.joinable()) {
      stop_ = true;
      // Once reading has failed the thread sleeps without a time limit, so `stop_` alone would not
      // be noticed and the join would hang.
      Wake();
      thread_.join();
    }
    {
      MutexLock lock(txLock_);
      if (wakeFd_ >= 0) ::close(wakeFd_);
      wakeFd_ = -1;
      txPending_.clear();
    }
    {
      // Under the write lock, so that a writer on another thread never meets a closed port.
      MutexLock lock(txLock_);
      if (endpoint_) {
        endpoint_.reset();  // closes its own descriptor
      } else {
        RestoreSerialLine(port_, savedLine_);  // as the port was before (another program's settings)
        ::close(port_);  // also gives up the device lock
      }
      port_ = -1;
      savedLine_ = {};
    }
    deviceName_.clear();
    deviceLabel_.clear();
  }
  {
    MutexLock lock(bufferLock_);
    // Half a line from the old port must not be joined to the first bytes of the next one.
    rx_.Clear();
  }
  failed_ = false;
  failedEvent_.Reset();
  bytesSinceCheck_ = 0;
}

// Queues the bytes and returns without waiting for the port. The result is true in every case,
// also when the port is closed, takes no writes or the queue is full, so it does not tell whether
// anything was sent.
bool SerialChannel::Write(const void* bytes, int length) {
  if (length < 1) return true;
  MutexLock lock(txLock_);
  if (!IsOpen() || (endpoint_ && !endpoint_->TakesWrites())) return true;
  // A message that does not fit is dropped whole, never cut: with 65000 bytes waiting, 600 more
  // would pass 65536 and are left out.
  if (txPending_.size() + static_cast<size_t>(length) <= kMaxPendingWrite)
    txPending_.append(static_cast<const char*>(bytes), static_cast<size_t>(length));
  if (wakeFd_ >= 0) {
    uint64_t one = 1;
    (void)!::write(wakeFd_, &one, sizeof one);
  } else {
    // No I/O thread yet: hand the bytes to the driver now, as far as it takes them.
    (void)!WritePort(txPending_.data(), txPending_.size());
    txPending_.clear();
  }
  return true;
}

void SerialChannel::Wake() {
  MutexLock lock(txLock_);
  if (wakeFd_ >= 0) {
    uint64_t one = 1;
    (void)!::write(wakeFd_, &one, sizeof one);
  }
}

// Each positive check uses up the byte count, so the answer depends on what came in since the last
// one. One or two bytes are not enough, but they stay counted: two now and one later make three.
// After the last activity the answer stays true for less than 5000 ticks.
bool SerialChannel::IsReceiving() {
  Tick now = clock_.Now();
  if (bytesSinceCheck_.load() > 2) {
    bytesSinceCheck_ = 0;
    ProcessState& state = ProcessState::Get();
    state.receiveActivityTick = now;
    state.receiveActivitySeen = true;
    return true;
  }
  // The last check that found activity, on any channel of the process.
  const ProcessState& state = ProcessState::Get();
  return state.receiveActivitySeen.load() &&
         TicksSince(state.receiveActivityTick.load(), now) < static_cast<Tick>(kReceiveHoldMs);
}

void SerialChannel::ForgetReceiveActivity() {
  ProcessState& state = ProcessState::Get();
  state.receiveActivitySeen = false;
  state.receiveActivityTick = 0;
}

void SerialChannel::Run() {
  // wakeFd_ is set before the thread starts and closed only after it has ended.
  const int wakeFd = wakeFd_;
  for (;;) {
    // Read once per pass, so that the descriptor, the timeout and the read below agree. poll
    // ignores an entry with descriptor -1, which is how a failed port is left out.
    bool failed = failed_.load();
    pollfd fds[2] = {{wakeFd, POLLIN, 0}, {failed ? -1 : port_.load(), POLLIN, 0}};
    // Once reading has failed the thread only writes, so it sleeps until woken.
    int ready = ::poll(fds, 2, failed ? -1 : 100);
    if (ready < 0 && errno != EINTR) break;
    if (fds[0].revents & POLLIN) {
      // Reading resets the eventfd counter; otherwise the next poll would return at once, again
      // and again.
      uint64_t count;
      (void)!::read(wakeFd, &count, sizeof count);
    }
    if (stop_) break;
    // Runs on each pass, so queued bytes, a greeting among them, also go out after a plain timeout
    // of 100 ms.
    FlushWrites();
    if (!failed && fds[1].revents) ReadPass((fds[1].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0);
  }
}

// Reads until the port has no more to give. A full chunk suggests that more is waiting, so the
// loop goes on; a shorter one ends it.
void SerialChannel::ReadPass(bool hungUp) {
  char chunk[LineAssembler::kCapacity];
  for (;;) {
    ssize_t n = ReadPort(chunk, sizeof chunk);
    if (n > 0) {
      readErrors_.OnSuccess();
      OnBytes(chunk, static_cast<int>(n));
      // A sender without pause keeps this loop going: Close() must still be able to end it.
      if (n == static_cast<ssize_t>(sizeof chunk) && !stop_) continue;
      break;
    }
    if (n == 0) {
      // 0 from an endpoint can mean "nothing now" or "other end gone"; Closed() tells them apart.
      if (endpoint_ && endpoint_->Closed()) hungUp = true;
      break;
    }
    auto verdict = readErrors_.OnError(errno);
    if (verdict == ReadFailureCount::Verdict::kRetry) break;
    if (verdict == ReadFailureCount::Verdict::kFailed) {
      // Starts the count from zero again, so old errors do not weigh on the port once it is
      // reopened.
      readErrors_.OnSuccess();
      MarkFailed();
    }
    // After an error that is only counted, the next poll tries again; the sixth in a row gives
    // kFailed.
    return;
  }
  // A hang-up (receiver unplugged, other end closed) fails the channel at once, after the
  // bytes that were still waiting, so that the supervision reopens it.
  if (hungUp) MarkFailed();
}

void SerialChannel::MarkFailed() {
  // The flag is set before the event, so whoever the event wakes finds it already true.
  failed_ = true;
  failedEvent_.Set();
}

void SerialChannel::OnBytes(const char* chunk, int n) {
  bytesSinceCheck_ += n;
  {
    MutexLock lock(bufferLock_);
    rx_.Append(chunk, n);
  }
  // A listener being changed leaves the lines in the buffer for the next chunk.
  if (!listenerLock_.try_lock()) return;
  DeliverLines();
  listenerLock_.unlock();
}

void SerialChannel::DeliverLines() {
  if (!listener_) return;
  char line[kMaxLine + 1];
  for (;;) {
    int length;
    {
      // Held only while one line is taken out, not during OnLine, so a slow listener does not keep
      // others from the buffer.
      MutexLock lock(bufferLock_);
      length = rx_.ExtractLine(line, kMaxLine);
    }
    if (length == LineAssembler::kNothing) break;
    // Over-long and empty lines are skipped; the lines after them still go out now.
    if (length <= 0) continue;
    line[length] = '\0';
    listener_->OnLine(*this, line, length);
  }
}

void SerialChannel::FlushWrites() {
  std::string bytes;
  {
    MutexLock lock(txLock_);
    // Taking the whole queue at once frees the lock before the slow writes, so callers of Write
    // are not held up. Bytes they add meanwhile go out on the next pass, in order.
    bytes.swap(txPending_);
  }
  size_t done = 0;
  while (done < bytes.size() && !stop_) {
    ssize_t n = WritePort(bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<size_t>(n);
      continue;
    }
    // The bytes not yet sent are dropped with the local string. The channel is not marked failed
    // here; that is left to the reading side.
    if (n < 0 && errno != EAGAIN && errno != EINTR) return;  // the port is gone
    // The driver's buffer is full: wait until it drains; Close() sets stop_ meanwhile.
    pollfd out = {port_, POLLOUT, 0};
    (void)::poll(&out, 1, 100);
  }
}

}  // namespace kestra
