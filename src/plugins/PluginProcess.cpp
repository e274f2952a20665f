/*
 * Starts a runner process and talks to it by one request and one reply at a time over a socket,
 * with a shared memory file for drawings. Start spawns the runner and waits for its hello; the
 * call methods build a message with Compose and give it to Exchange, which sends it and waits in
 * Receive. Silence, a closed socket or an unreadable answer leads to Bury, which reaps the
 * process, keeps the reason in death_ and sets pid_ to -1. A pid_ of zero or below therefore means
 * there is no runner to signal or ask.
 */
#include "plugins/PluginProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

#include "plugins/PluginProtocol.h"

extern char** environ;

namespace kestra {

namespace {

namespace proto = pluginprotocol;
using Clock = std::chrono::steady_clock;

std::string SystemText(int error) { return std::strerror(error); }

std::string Seconds(int ms) {
  char text[32];
  // 5000 reads "5 s" and 1500 reads "1.5 s".
  if (ms % 1000 == 0)
    std::snprintf(text, sizeof text, "%d s", ms / 1000);
  else
    std::snprintf(text, sizeof text, "%.1f s", ms / 1000.0);
  return text;
}

// How a reaped runner ended, in words for the pilot.
std::string Ending(int status) {
  char text[96];
  // Each text is a verb phrase, because callers put the plug-in's path or title in front of it:
  // exit code 3 gives "ended its process (exit code 3)".
  if (WIFSIGNALED(status)) {
    const int signal = WTERMSIG(status);
    const char* name = ::strsignal(signal);
    std::snprintf(text, sizeof text, "%s (%s)", signal == SIGKILL ? "was killed" : "crashed", name ? name : "signal");
  } else if (WIFEXITED(status)) {
    std::snprintf(text, sizeof text, "ended its process (exit code %d)", WEXITSTATUS(status));
  } else {
    std::snprintf(text, sizeof text, "ended");
  }
  return text;
}

// The runner gets the three descriptors of the protocol, a closed input and the program's
// own output; its signals start at their defaults, none blocked.
class SpawnSetup {
 public:
  // The three descriptors passed in must lie above the protocol's numbers, since the child runs
  // the dup2 steps in order and an early one could overwrite a later source. The new numbers do
  // not carry close-on-exec, which is what lets them survive into the runner.
  SpawnSetup(int socket, int library, int surface) {
    ::posix_spawn_file_actions_init(&actions_);
    ::posix_spawn_file_actions_adddup2(&actions_, socket, proto::kSocketFd);
    ::posix_spawn_file_actions_adddup2(&actions_, library, proto::kLibraryFd);
    ::posix_spawn_file_actions_adddup2(&actions_, surface, proto::kSurfaceFd);
    ::posix_spawn_file_actions_addopen(&actions_, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    ::posix_spawnattr_init(&attributes_);
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    // Ignored signals and the blocked mask survive an exec, so without both settings the runner
    // would inherit the program's own choices.
    for (int s : {SIGPIPE, SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGCHLD, SIGUSR1, SIGUSR2, SIGALRM}) sigaddset(&defaults, s);
    ::posix_spawnattr_setsigmask(&attributes_, &none);
    ::posix_spawnattr_setsigdefault(&attributes_, &defaults);
    ::posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  }
  ~SpawnSetup() {
    ::posix_spawn_file_actions_destroy(&actions_);
    ::posix_spawnattr_destroy(&attributes_);
  }
  SpawnSetup(const SpawnSetup&) = delete;
  SpawnSetup& operator=(const SpawnSetup&) = delete;

  int Spawn(const std::string& program, pid_t& pid) {
    // posix_spawn takes non-const argument strings, hence the local copies. It returns the error
    // number itself, 0 on success, so callers must not look at errno.
    std::string name = proto::kRunnerName, argument = proto::kRunnerArgument;
    char* argv[] = {name.data(), argument.data(), nullptr};
    return ::posix_spawn(&pid, program.c_str(), &actions_, &attributes_, argv, environ);
  }

 private:
  posix_spawn_file_actions_t actions_;
  posix_spawnattr_t attributes_;
};

// A descriptor moved above those the runner is given, so that moving the three into place
// cannot overwrite one of them.
UniqueFd AboveProtocolFds(int fd) { return UniqueFd(::fcntl(fd, F_DUPFD_CLOEXEC, proto::kSurfaceFd + 1)); }

}  // namespace

// Takes over a process already spawned; from here on the destructor ends and reaps it.
PluginProcess::PluginProcess(pid_t pid, UniqueFd socket, UniqueFd surface)
    : pid_(pid), socket_(std::move(socket)), surfaceFd_(std::move(surface)) {}

// Blocks until the runner's hello arrives, for at most timeoutMs. hello is reset first, so a
// failure before a readable answer leaves it empty and only error tells why, while a loader
// failure fills both. libraryFd is only duplicated and stays the caller's.
std::unique_ptr<PluginProcess> PluginProcess::Start(const std::string& runner, int libraryFd, int timeoutMs,
                                                     Hello& hello, std::string& error) {
  hello = Hello();
  int pair[2];
  // SOCK_SEQPACKET keeps message boundaries, so one recv gives one whole message and its length
  // can be checked against the header.
  if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, pair) != 0) {
    error = "cannot make the plug-in's socket: " + SystemText(errno);
    return nullptr;
  }
  UniqueFd mine(pair[0]), theirs(pair[1]);
  UniqueFd surface(::memfd_create("kestra-plugin-surface", MFD_CLOEXEC));
  if (!surface.Valid()) {
    error = "cannot make the plug-in's drawing memory: " + SystemText(errno);
    return nullptr;
  }
  pid_t pid = -1;
  int spawnError = 0;
  {
    // These copies close at the end of the block. A copy of the runner's socket end left open here
    // would hide its death, since the close shows only when the last copy is gone.
    UniqueFd socketCopy = AboveProtocolFds(theirs.Get()), libraryCopy = AboveProtocolFds(libraryFd),
             surfaceCopy = AboveProtocolFds(surface.Get());
    if (!socketCopy.Valid() || !libraryCopy.Valid() || !surfaceCopy.Valid()) {
      error = "cannot hand the plug-in its files: " + SystemText(errno);
      return nullptr;
    }
    SpawnSetup setup(socketCopy.Get(), libraryCopy.Get(), surfaceCopy.Get());
    spawnError = setup.Spawn(runner, pid);
  }
  // Only the runner holds its end now, so its ending closes the socket for us.
  theirs.Reset();
  if (spawnError != 0) {
    error = "cannot start " + runner + ": " + SystemText(spawnError);
    return nullptr;
  }
  // Owned from here on, so each early return below also ends and reaps the runner.
  std::unique_ptr<PluginProcess> process(new PluginProcess(pid, std::move(mine), std::move(surface)));
  char message[proto::kMaxMessage];
  size_t length = 0;
  if (!process->Receive(message, sizeof message, length, timeoutMs)) {
    error = process->Death() + " while loading";
    return nullptr;
  }
  proto::Hello h{};
  if (length < sizeof h) {
    process->Bury("answered what Kestra cannot read");
    error = process->Death() + " while loading";
    return nullptr;
  }
  std::memcpy(&h, message, sizeof h);
  // A text length that disagrees with the bytes received is refused, so the assign below reads
  // only what arrived.
  if (h.textLength > proto::kMaxText || sizeof h + h.textLength != length) {
    process->Bury("answered what Kestra cannot read");
    error = process->Death() + " while loading";
    return nullptr;
  }
  hello.loaded = h.loaded != 0;
  hello.hasVersion = h.hasVersion != 0;
  hello.version = h.version;
  hello.loaderError.assign(message + sizeof h, h.textLength);
  if (!hello.loaded) {
    error = hello.loaderError;
    return nullptr;
  }
  return process;
}

// Asks the runner to quit, then looks up to 20 times at 5 ms intervals, about 100 ms in all. Bury
// kills what is left and does nothing when the loop has already set pid_ to -1.
PluginProcess::~PluginProcess() {
  if (pid_ > 0) {
    proto::Request quit{};
    quit.op = proto::Op::kQuit;
    (void)::send(socket_.Get(), &quit, sizeof quit, MSG_NOSIGNAL | MSG_DONTWAIT);
    // A moment to end on its own; a runner stuck in its library is killed.
    for (int i = 0; i < 20 && pid_ > 0; ++i) {
      int status = 0;
      if (::waitpid(pid_, &status, WNOHANG) == pid_) pid_ = -1;
      else std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    Bury("ended");
  }
  if (surface_) ::munmap(surface_, surfaceSize_);
}

// An empty reason means the socket failed or closed, so the exit status supplies the words, after
// a wait of up to 50 times 10 ms. With a reason given the runner is killed at once and the reason
// kept, because the status would then show only our own SIGKILL. Once pid_ is -1 further calls do
// nothing, so the first reason stands.
void PluginProcess::Bury(const std::string& why) {
  if (pid_ <= 0) return;
  int status = 0;
  bool reaped = false;
  if (why.empty()) {
    // The socket closed: the runner is ending. A library that closed the socket itself and
    // lives on is not waited for long.
    for (int i = 0; i < 50 && !reaped; ++i) {
      reaped = ::waitpid(pid_, &status, WNOHANG) == pid_;
      if (!reaped) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  if (!reaped) {
    ::kill(pid_, SIGKILL);
    // Blocks until the killed runner is reaped, so that no zombie stays behind; an interrupted
    // wait is simply repeated.
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
  }
  death_ = why.empty() ? Ending(status) : why;
  // Once reaped, the number may be given to another process, so it must not be signalled again.
  pid_ = -1;
  socket_.Reset();
}

bool PluginProcess::Receive(char* buffer, size_t capacity, size_t& length, int timeoutMs) {
  if (pid_ <= 0) return false;
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    // Recomputed from one deadline, so interrupted polls cannot stretch the limit. A negative rest
    // is raised to 0, because poll takes a negative timeout as no limit at all.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    pollfd p{socket_.Get(), POLLIN, 0};
    const int ready = ::poll(&p, 1, static_cast<int>(std::max<int64_t>(0, left)));
    if (ready < 0 && errno == EINTR) continue;
    if (ready == 0) {
      Bury("did not answer within " + Seconds(timeoutMs));
      return false;
    }
    if (ready < 0) {
      Bury("cannot be reached (" + SystemText(errno) + ")");
      return false;
    }
    const ssize_t n = ::recv(socket_.Get(), buffer, capacity, MSG_DONTWAIT);
    // Readiness can be gone by the time of the read; the loop then polls again for the time left.
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    // 0 is taken as the other end having closed; the empty reason lets Bury word the ending from
    // the exit status.
    if (n <= 0) {
      Bury({});
      return false;
    }
    length = static_cast<size_t>(n);
    return true;
  }
}

// Replies carry no number that is matched to a request, so a late one would pass for the answer to
// the next call. That is why a timeout ends the runner instead of leaving it to answer later.
PluginProcess::Answer PluginProcess::Exchange(const void* request, size_t length, int timeoutMs) {
  Answer answer;
  if (pid_ <= 0) return answer;
  if (::send(socket_.Get(), request, length, MSG_NOSIGNAL | MSG_DONTWAIT) != static_cast<ssize_t>(length)) {
    // Gone (EPIPE), or not reading its socket at all.
    Bury(errno == EAGAIN ? "did not take a request" : std::string());
    return answer;
  }
  char message[proto::kMaxMessage];
  size_t received = 0;
  if (!Receive(message, sizeof message, received, timeoutMs)) return answer;
  // Copied out rather than cast, since a char buffer need not be aligned for a Reply.
  proto::Reply reply{};
  if (received >= sizeof reply) std::memcpy(&reply, message, sizeof reply);
  if (received < sizeof reply || reply.textLength > proto::kMaxText || sizeof reply + reply.textLength != received ||
      (reply.status != proto::Status::kDone && reply.status != proto::Status::kNoEntry)) {
    Bury("answered what Kestra cannot read");
    return answer;
  }
  answer.outcome = reply.status == proto::Status::kDone ? Outcome::kDone : Outcome::kNoEntry;
  answer.value = reply.value;
  answer.text.assign(message + sizeof reply, reply.textLength);
  return answer;
}

namespace {

// A request with the entry point's name and an optional text after its header; false when
// either is too long for the protocol.
bool Compose(proto::Request request, std::string_view name, std::string_view text, std::string& out) {
  // The callers turn false into kNoEntry, so PluginModule treats a name or text that does not fit
  // like a missing entry point and does not restart the runner.
  if (name.empty() || name.size() > proto::kMaxName || text.size() > proto::kMaxText) return false;
  request.nameLength = static_cast<uint32_t>(name.size());
  request.textLength = static_cast<uint32_t>(text.size());
  // The header is copied as it stands, so both lengths must be set before this. Name and text
  // follow without terminators; only the lengths separate them.
  out.assign(reinterpret_cast<const char*>(&request), sizeof request);
  out.append(name);
  out.append(text);
  return true;
}

}  // namespace

PluginProcess::Answer PluginProcess::Call(std::string_view name, int timeoutMs) {
  proto::Request request{};
  request.op = proto::Op::kCall;
  std::string message;
  if (!Compose(request, name, {}, message)) return {Outcome::kNoEntry, 0, {}};
  return Exchange(message.data(), message.size(), timeoutMs);
}

PluginProcess::Answer PluginProcess::CallWithText(std::string_view name, std::string_view text, int timeoutMs) {
  proto::Request request{};
  request.op = proto::Op::kCallWithText;
  std::string message;
  if (!Compose(request, name, text, message)) return {Outcome::kNoEntry, 0, {}};
  return Exchange(message.data(), message.size(), timeoutMs);
}

PluginProcess::Answer PluginProcess::CallForText(std::string_view name, int timeoutMs) {
  proto::Request request{};
  request.op = proto::Op::kCallForText;
  std::string message;
  if (!Compose(request, name, {}, message)) return {Outcome::kNoEntry, 0, {}};
  return Exchange(message.data(), message.size(), timeoutMs);
}

// Makes the shared file and its mapping hold at least this many bytes and does not shrink them:
// 1,500,000 bytes become 2,097,152. The new mapping is made before the old one is dropped, so on
// failure surface_ and surfaceSize_ still belong together.
bool PluginProcess::GrowSurface(uint64_t bytes) {
  if (bytes <= surfaceSize_) return true;
  // In whole mebibytes, so that a window grown a little at a time is not remapped each time.
  const uint64_t size = (bytes + (uint64_t{1} << 20) - 1) & ~((uint64_t{1} << 20) - 1);
  if (::ftruncate(surfaceFd_.Get(), static_cast<off_t>(size)) != 0) return false;
  void* at = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, surfaceFd_.Get(), 0);
  if (at == MAP_FAILED) return false;
  if (surface_) ::munmap(surface_, surfaceSize_);
  surface_ = static_cast<uint8_t*>(at);
  surfaceSize_ = size;
  return true;
}

// Copies the page into shared memory, lets the library draw there and copies the result back. A
// surface that cannot be passed on answers kDone with 0, so PluginModule does not take it for a
// death and restart a working runner. At 800 by 600 pixels the stride must be at least 3200, which
// makes 1,920,000 bytes each way.
PluginProcess::Answer PluginProcess::Draw(std::string_view name, const KestraSurface& surface,
                                          const KestraRect& rect, int timeoutMs) {
  if (pid_ <= 0) return {};
  const Answer notDrawn{Outcome::kDone, 0, {}};
  if (!surface.pixels || surface.width <= 0 || surface.height <= 0 || surface.stride < surface.width * 4)
    return notDrawn;
  const uint64_t bytes = static_cast<uint64_t>(surface.stride) * static_cast<uint64_t>(surface.height);
  if (bytes > proto::kMaxSurfaceBytes || !GrowSurface(bytes)) return notDrawn;
  proto::Request request{};
  request.op = proto::Op::kDraw;
  request.width = surface.width;
  request.height = surface.height;
  request.stride = surface.stride;
  request.format = surface.format;
  request.left = rect.left;
  request.top = rect.top;
  request.right = rect.right;
  request.bottom = rect.bottom;
  request.surfaceBytes = bytes;
  std::string message;
  if (!Compose(request, name, {}, message)) return {Outcome::kNoEntry, 0, {}};
  // The library adds to what the page holds already.
  std::memcpy(surface_, surface.pixels, bytes);
  Answer answer = Exchange(message.data(), message.size(), timeoutMs);
  // Only after kDone: a runner that died may have left half a drawing, and the page then keeps
  // what it had.
  if (answer.outcome == Outcome::kDone) std::memcpy(surface.pixels, surface_, bytes);
  return answer;
}

}  // namespace kestra
