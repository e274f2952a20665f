/* A stand-in for the attitude library: it answers the version asked for at build time (or
 * has no version entry at all) and records every call, so tests can see what reached it. */
#include <stdint.h>
#include <string.h>

#include "plugins/PluginApi.h"

#define EXPORT __attribute__((visibility("default")))

static char lastMessage[256];
static int messages, draws, alives, resets, closes;
static KestraSurface lastSurface;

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
