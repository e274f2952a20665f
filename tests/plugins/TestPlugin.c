/* A stand-in for the attitude library: it answers the version asked for at build time (or
 * has no version entry at all) and records every call, so tests can see what reached it.
 * Some builds of it fail on purpose, as a faulty library would: TEST_PLUGIN_CRASH_IN_INIT
 * crashes while it is loaded, TEST_PLUGIN_CRASH_IN_DRAW in Draw, TEST_PLUGIN_EXIT_IN_DRAW ends
 * its process there, TEST_PLUGIN_HANG_IN_DRAW never returns from it and TEST_PLUGIN_UNRESOLVED
 * needs a function no library has. */
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include "plugins/PluginApi.h"

#define EXPORT __attribute__((visibility("default")))

static char lastMessage[256];
static int messages, draws, alives, resets, closes;
static KestraSurface lastSurface;

/* A write through a null pointer, as a faulty library makes it; read through a volatile
 * pointer so that the compiler cannot see it coming and leave it out. */
__attribute__((unused)) static void WriteThroughNull(void) {
  volatile int* volatile nowhere = 0;
  *nowhere = 1;
}

#ifdef TEST_PLUGIN_CRASH_IN_INIT
__attribute__((constructor)) static void CrashWhileLoaded(void) { WriteThroughNull(); }
#endif

#ifdef TEST_PLUGIN_UNRESOLVED
extern int KestraTestNoSuchFunction(void);
__attribute__((used)) static int NeedsTheMissingFunction(void) { return KestraTestNoSuchFunction(); }
#endif

#ifdef TEST_PLUGIN_VERSION
EXPORT uint32_t AuxGetVersion(void) { return TEST_PLUGIN_VERSION; }
#endif

EXPORT int AuxCloseDevice(void) { return ++closes; }

EXPORT int ProcessMessage(const char* sentence) {
  strncpy(lastMessage, sentence, sizeof lastMessage - 1);
  return ++messages;
}

EXPORT int CheckAlive(void) { return ++alives; }

EXPORT int ResetAttitude(void) { return ++resets; }

/* Fills the rectangle with 0x00336699, so the caller can see where it drew. */
EXPORT int Draw(const KestraSurface* s, const KestraRect* r) {
#ifdef TEST_PLUGIN_CRASH_IN_DRAW
  WriteThroughNull();
#endif
#ifdef TEST_PLUGIN_EXIT_IN_DRAW
  exit(3);
#endif
#ifdef TEST_PLUGIN_HANG_IN_DRAW
  for (volatile int forever = 1; forever;) {
  }
#endif
  lastSurface = *s;
  for (int32_t y = r->top; y < r->bottom; ++y) {
    uint32_t* row = (uint32_t*)(s->pixels + (size_t)y * (size_t)s->stride);
    for (int32_t x = r->left; x < r->right; ++x) row[x] = 0xff336699u;
  }
  return ++draws;
}

EXPORT const char* TestLastMessage(void) { return lastMessage; }
EXPORT int TestMessageCount(void) { return messages; }
EXPORT int TestDrawCount(void) { return draws; }
EXPORT int TestAliveCount(void) { return alives; }
EXPORT int TestResetCount(void) { return resets; }
EXPORT int TestCloseCount(void) { return closes; }
EXPORT int TestLastStride(void) { return lastSurface.stride; }
EXPORT int TestLastFormat(void) { return lastSurface.format; }
