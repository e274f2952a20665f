#pragma once
#include <cstddef>
#include <cstdint>

// The messages between Kestra and kestra-plugin-runner, the process that runs one plug-in
// library. They travel over a socket pair of message boundaries (SOCK_SEQPACKET): one
// datagram per message, a fixed header first and then the texts it announces. The pixels
// of a drawing travel through shared memory instead. Both programs are built together, so
// the layout is simply that of these structs.
namespace kestra::pluginprotocol {

// The runner's only argument: it is started by Kestra, not by hand.
inline constexpr const char* kRunnerArgument = "--run-plugin";
inline constexpr const char* kRunnerName = "kestra-plugin-runner";

// The descriptors the runner finds open when it starts.
inline constexpr int kSocketFd = 3;   // its end of the socket pair
inline constexpr int kLibraryFd = 4;  // the library file Kestra checked (loaded through /proc/self/fd)
inline constexpr int kSurfaceFd = 5;  // shared memory of the drawings, grown by Kestra as needed

inline constexpr size_t kMaxName = 64;       // of an entry point
inline constexpr size_t kMaxText = 4096;     // of a sentence or a text an entry point returns
inline constexpr size_t kMaxMessage = sizeof(uint32_t) * 32 + kMaxName + kMaxText;
// A surface larger than this (16384 x 16384 pixels of 4 bytes) is not drawn.
inline constexpr uint64_t kMaxSurfaceBytes = uint64_t{1} << 30;

// Sent once by the runner, as soon as the library is loaded or refused by the loader.
struct Hello {
  uint32_t loaded;      // 1: the library is loaded
  uint32_t hasVersion;  // 1: it has "AuxGetVersion"; `version` is what it answered
  uint32_t version;
  uint32_t textLength;  // the loader's error text follows when not loaded
};

enum class Op : uint32_t {
  kCall = 1,          // int entry(void)
  kCallWithText = 2,  // int entry(const char*)
  kCallForText = 3,   // const char* entry(void)
  kDraw = 4,          // int entry(const KestraSurface*, const KestraRect*)
  kQuit = 5,          // no answer: the runner ends
};

struct Request {
  Op op;
  uint32_t nameLength;  // the entry point's name follows,
  uint32_t textLength;  // then the text of kCallWithText
  // kDraw: the surface in shared memory, from its first byte.
  int32_t width, height, stride, format;
  int32_t left, top, right, bottom;
  uint64_t surfaceBytes;  // bytes of the surface: stride x height
};

enum class Status : uint32_t {
  kDone = 0,     // the entry point ran; `value` is its result
  kNoEntry = 1,  // the library has no such entry point
  kRefused = 2,  // the request was malformed (Kestra's fault, never the library's)
};

struct Reply {
  Status status;
  int32_t value;
  uint32_t textLength;  // the text of kCallForText follows
};

}  // namespace kestra::pluginprotocol
