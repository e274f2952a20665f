/* The contract between Kestra and its plug-in libraries. Plain C, so a library can be built
 * with any compiler and without Kestra's own headers.
 *
 * Every plug-in exports, with C linkage:
 *   uint32_t AuxGetVersion(void);   version, major << 16 | minor
 *   int      AuxCloseDevice(void);  called once before the library is unloaded
 *
 * The attitude module's library (libVanta_dll.so) also exports:
 *   int Draw(const KestraSurface* surface, const KestraRect* rect);
 *       draw the instrument into `rect` of the surface; called on every paint of its page
 *   int ProcessMessage(const char* sentence);
 *       one complete "$RPY" sentence from the module's port, NUL-terminated, no line end
 *   int CheckAlive(void);
 *       called on every display tick while the page is shown
 *   int ResetAttitude(void);
 *       the pilot pressed RESET: the attitude shown now becomes level
 * All calls come from Kestra's user-interface thread, one at a time.
 */
#ifndef KESTRA_PLUGIN_API_H
#define KESTRA_PLUGIN_API_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The pixel layouts a surface can have. */
enum KestraPixelFormat {
  /* 32 bits per pixel in native byte order: 0xffRRGGBB (blue in the lowest byte); the top
   * byte is ignored and should be written as 0xff. */
  KESTRA_PIXEL_XRGB32 = 1
};

/* The view's off-screen surface, valid only for the duration of one Draw call. */
typedef struct KestraSurface {
  uint8_t* pixels;  /* first byte of the top row */
  int32_t width;    /* in pixels */
  int32_t height;   /* in rows */
  int32_t stride;   /* bytes from one row to the next */
  int32_t format;   /* a KestraPixelFormat */
} KestraSurface;

/* A rectangle in surface pixels; right and bottom are one past the last column and row. */
typedef struct KestraRect {
  int32_t left;
  int32_t top;
  int32_t right;
  int32_t bottom;
} KestraRect;

typedef uint32_t (*KestraGetVersionFn)(void);
typedef int (*KestraCloseDeviceFn)(void);
typedef int (*KestraDrawFn)(const KestraSurface*, const KestraRect*);
typedef int (*KestraProcessMessageFn)(const char*);
typedef int (*KestraCheckAliveFn)(void);
typedef int (*KestraResetAttitudeFn)(void);

#ifdef __cplusplus
}
#endif

#endif
