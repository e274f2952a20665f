// kestra-plugin-runner: runs one plug-in library for Kestra in a process of its own, so that a
// library that crashes, hangs or ends its process takes only this process with it. Kestra
// starts it with the library file, a socket and shared memory on descriptors 3 to 5 and then
// asks it, one message at a time, to call the library's entry points (plugins/PluginProtocol.h).
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "plugins/PluginApi.h"
#include "plugins/PluginProtocol.h"

namespace {

namespace proto = kestra::pluginprotocol;

constexpr const char* kUsage =
    "usage: kestra-plugin-runner --run-plugin\n"
    "Kestra starts this program to run a plug-in library (the attitude module's) in a process of\n"
    "its own, so that a faulty library cannot stop the navigator. It is not started by hand.\n";

bool Send(const void* bytes, size_t length) {
  for (;;) {
    ssize_t n = ::send(proto::kSocketFd, bytes, length, MSG_NOSIGNAL);
    if (n >= 0) return static_cast<size_t>(n) == length;
    if (errno != EINTR) return false;
  }
}

bool SendHello(bool loaded, bool hasVersion, uint32_t version, std::string_view error) {
  char message[proto::kMaxMessage];
  proto::Hello hello{loaded ? 1u : 0u, hasVersion ? 1u : 0u, version, 0};
  hello.textLength = static_cast<uint32_t>(std::min(error.size(), proto::kMaxText));
  std::memcpy(message, &hello, sizeof hello);
  if (hello.textLength > 0) std::memcpy(message + sizeof hello, error.data(), hello.textLength);
  return Send(message, sizeof hello + hello.textLength);
}

bool SendReply(proto::Status status, int value, std::string_view text = {}) {
  char message[proto::kMaxMessage];
  proto::Reply reply{status, value, static_cast<uint32_t>(std::min(text.size(), proto::kMaxText))};
  std::memcpy(message, &reply, sizeof reply);
  if (reply.textLength > 0) std::memcpy(message + sizeof reply, text.data(), reply.textLength);
  return Send(message, sizeof reply + reply.textLength);
}

// The shared memory of the drawings, mapped at the size the last drawing needed.
class SurfaceMapping {
 public:
  ~SurfaceMapping() { Unmap(); }
  // The first `bytes` of the shared memory, or null when it does not hold that many.
  uint8_t* Map(uint64_t bytes) {
    if (bytes == 0 || bytes > proto::kMaxSurfaceBytes) return nullptr;
    struct stat st {};
    if (::fstat(proto::kSurfaceFd, &st) != 0 || static_cast<uint64_t>(st.st_size) < bytes) return nullptr;
    if (pixels_ && size_ == bytes) return pixels_;
    Unmap();
    void* at = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, proto::kSurfaceFd, 0);
    if (at == MAP_FAILED) return nullptr;
    pixels_ = static_cast<uint8_t*>(at);
    size_ = bytes;
    return pixels_;
  }

 private:
  void Unmap() {
    if (pixels_) ::munmap(pixels_, size_);
    pixels_ = nullptr;
    size_ = 0;
  }
  uint8_t* pixels_ = nullptr;
  uint64_t size_ = 0;
};

// One request: the entry point is looked up by name each time, as a library may be built to
// offer an entry point later than its first call asks for it.
bool Serve(void* library, const char* message, size_t length, SurfaceMapping& surface) {
  proto::Request request{};
  if (length < sizeof request) return SendReply(proto::Status::kRefused, 0);
  std::memcpy(&request, message, sizeof request);
  if (request.op == proto::Op::kQuit) return false;
  if (request.nameLength == 0 || request.nameLength > proto::kMaxName || request.textLength > proto::kMaxText ||
      sizeof request + request.nameLength + request.textLength != length)
    return SendReply(proto::Status::kRefused, 0);
  const std::string name(message + sizeof request, request.nameLength);
  const std::string text(message + sizeof request + request.nameLength, request.textLength);
  void* entry = ::dlsym(library, name.c_str());
  if (!entry) return SendReply(proto::Status::kNoEntry, 0);
  switch (request.op) {
    case proto::Op::kCall:
      return SendReply(proto::Status::kDone, reinterpret_cast<KestraCheckAliveFn>(entry)());
    case proto::Op::kCallWithText:
      return SendReply(proto::Status::kDone, reinterpret_cast<KestraProcessMessageFn>(entry)(text.c_str()));
    case proto::Op::kCallForText: {
      const char* answer = reinterpret_cast<const char* (*)()>(entry)();
      return SendReply(proto::Status::kDone, answer ? 1 : 0, answer ? std::string_view(answer) : std::string_view());
    }
    case proto::Op::kDraw: {
      // The surface must lie inside the shared memory; what the library does within it is
      // its own business.
      const uint64_t needed = static_cast<uint64_t>(request.stride) * static_cast<uint64_t>(request.height);
      if (request.width <= 0 || request.height <= 0 || request.stride < request.width * 4 ||
          request.surfaceBytes < needed)
        return SendReply(proto::Status::kRefused, 0);
      uint8_t* pixels = surface.Map(request.surfaceBytes);
      if (!pixels) return SendReply(proto::Status::kRefused, 0);
      const KestraSurface s{pixels, request.width, request.height, request.stride, request.format};
      const KestraRect r{request.left, request.top, request.right, request.bottom};
      return SendReply(proto::Status::kDone, reinterpret_cast<KestraDrawFn>(entry)(&s, &r));
    }
    case proto::Op::kQuit:
      break;
  }
  return SendReply(proto::Status::kRefused, 0);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 || std::strcmp(argv[1], proto::kRunnerArgument) != 0) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  // Kestra gone (even killed), this process goes too; a library stuck in a loop never reads
  // the socket's end.
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  struct stat st {};
  if (::fstat(proto::kSocketFd, &st) != 0 || !S_ISSOCK(st.st_mode) || ::getppid() == 1) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  // Nothing of Kestra's but these three descriptors (a serial port, say) is kept open here.
  ::close_range(proto::kSurfaceFd + 1, ~0u, 0);
  ::signal(SIGPIPE, SIG_IGN);

  // The very file Kestra checked, whatever has happened to its name since.
  const std::string path = "/proc/self/fd/" + std::to_string(proto::kLibraryFd);
  void* library = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    const char* why = ::dlerror();
    SendHello(false, false, 0, why ? why : "cannot be loaded");
    ::_exit(0);
  }
  ::close(proto::kLibraryFd);
  auto version = reinterpret_cast<KestraGetVersionFn>(::dlsym(library, "AuxGetVersion"));
  if (!SendHello(true, version != nullptr, version ? version() : 0, {})) ::_exit(0);

  SurfaceMapping surface;
  char message[proto::kMaxMessage];
  for (;;) {
    ssize_t n = ::recv(proto::kSocketFd, message, sizeof message, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;  // Kestra closed its end
    if (!Serve(library, message, static_cast<size_t>(n), surface)) break;
  }
  // The library is not unloaded: its destructors could still crash, and the process ends
  // anyway. _exit, so that no exit handler of the library runs either.
  ::_exit(0);
}
