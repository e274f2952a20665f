// The entry points of libVanta_dll.so, the attitude module's library.
#include <cairo.h>

#include <algorithm>

#include "AttitudeState.h"
#include "HorizonPainter.h"
#include "plugins/PluginApi.h"

#define VANTA_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// The library serves one module and is called only from Kestra's user-interface thread.
vanta::AttitudeState& State() {
  static vanta::AttitudeState state;
  return state;
}

bool UsableSurface(const KestraSurface* s) {
  return s && s->pixels && s->format == KESTRA_PIXEL_XRGB32 && s->width > 0 && s->height > 0 &&
         s->stride >= s->width * 4 && s->stride % 4 == 0;
}

}  // namespace

VANTA_EXPORT uint32_t AuxGetVersion(void) { return 0x00010000; }

VANTA_EXPORT int AuxCloseDevice(void) { return 1; }

VANTA_EXPORT int ProcessMessage(const char* sentence) {
  return sentence && State().Accept(sentence) ? 1 : 0;
}

VANTA_EXPORT int CheckAlive(void) { return State().Tick() ? 1 : 0; }

VANTA_EXPORT int ResetAttitude(void) {
  State().Reset();
  return 1;
}

VANTA_EXPORT int Draw(const KestraSurface* surface, const KestraRect* rect) {
  if (!UsableSurface(surface) || !rect) return 0;
  const int left = std::clamp(rect->left, 0, surface->width), right = std::clamp(rect->right, 0, surface->width);
  const int top = std::clamp(rect->top, 0, surface->height), bottom = std::clamp(rect->bottom, 0, surface->height);
  if (right - left < 2 || bottom - top < 2) return 0;
  // As ARGB32 over an opaque picture every pixel stays opaque (0xff in the top byte), which
  // the surface's format asks for; RGB24 would leave that byte undefined.
  cairo_surface_t* target = cairo_image_surface_create_for_data(surface->pixels, CAIRO_FORMAT_ARGB32, surface->width,
                                                                surface->height, surface->stride);
  if (cairo_surface_status(target) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(target);
    return 0;
  }
  cairo_t* cr = cairo_create(target);
  const vanta::AttitudeState& state = State();
  vanta::AttitudeHealth health = !state.HasAttitude() ? vanta::AttitudeHealth::kNoData
                                 : state.Stale()      ? vanta::AttitudeHealth::kStale
                                                      : vanta::AttitudeHealth::kGood;
  vanta::PaintHorizon(cr, left, top, right - left, bottom - top, state.Shown(), health);
  cairo_destroy(cr);
  cairo_surface_flush(target);
  cairo_surface_destroy(target);
  return 1;
}
