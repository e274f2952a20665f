#include "HorizonPainter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace vanta {

namespace {

constexpr double kPi = 3.14159265358979323846;
double Rad(double deg) { return deg * kPi / 180.0; }

struct Rgb {
  double r, g, b;
};
constexpr Rgb kSky{0.16, 0.45, 0.80};
constexpr Rgb kGround{0.55, 0.35, 0.17};
constexpr Rgb kWhite{1, 1, 1};
constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kSymbol{1.0, 0.62, 0.0};
constexpr Rgb kWarning{0.85, 0.05, 0.05};
constexpr Rgb kNoDataGrey{0.25, 0.25, 0.25};

void Colour(cairo_t* cr, Rgb c) { cairo_set_source_rgb(cr, c.r, c.g, c.b); }

void Text(cairo_t* cr, const char* text, double x, double y, double size, double alignX, double alignY) {
  cairo_set_font_size(cr, size);
  cairo_text_extents_t e;
  cairo_text_extents(cr, text, &e);
  cairo_move_to(cr, x - e.x_bearing - e.width * alignX, y - e.y_bearing - e.height * alignY);
  cairo_show_text(cr, text);
  // Showing text leaves a current point behind, and the next arc would join it with a line.
  cairo_new_path(cr);
}

// Text with a dark rim, readable on sky and ground alike.
void OutlinedText(cairo_t* cr, const char* text, double x, double y, double size, double alignX, double alignY) {
  cairo_set_font_size(cr, size);
  cairo_text_extents_t e;
  cairo_text_extents(cr, text, &e);
  cairo_move_to(cr, x - e.x_bearing - e.width * alignX, y - e.y_bearing - e.height * alignY);
  cairo_text_path(cr, text);
  Colour(cr, kBlack);
  cairo_set_line_width(cr, std::max(2.0, size / 7));
  cairo_stroke_preserve(cr);
  Colour(cr, kWhite);
  cairo_fill(cr);
}

// Sky, ground, horizon line and the pitch ladder, all turning with the roll and moving with
// the pitch. `s` is the instrument's size, `ppd` the pixels per degree of pitch.
void PaintWorld(cairo_t* cr, double cx, double cy, double s, double ppd, double reach, const Attitude& a) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_rotate(cr, -Rad(a.roll));  // banking right tilts the world the other way
  cairo_translate(cr, 0, a.pitch * ppd);
  Colour(cr, kSky);
  cairo_rectangle(cr, -reach, -reach * 2, reach * 2, reach * 2);
  cairo_fill(cr);
  Colour(cr, kGround);
  cairo_rectangle(cr, -reach, 0, reach * 2, reach * 2);
  cairo_fill(cr);
  Colour(cr, kWhite);
  cairo_set_line_width(cr, std::max(2.0, s / 200));
  cairo_move_to(cr, -reach, 0);
  cairo_line_to(cr, reach, 0);
  cairo_stroke(cr);
  cairo_restore(cr);

  // The ladder only in the middle of the instrument, where the pilot looks for it.
  cairo_save(cr);
  cairo_arc(cr, cx, cy, s * 0.34, 0, 2 * kPi);
  cairo_clip(cr);
  cairo_translate(cr, cx, cy);
  cairo_rotate(cr, -Rad(a.roll));
  cairo_translate(cr, 0, a.pitch * ppd);
  cairo_set_line_width(cr, std::max(1.5, s / 300));
  const int nearest = static_cast<int>(std::lround(a.pitch / 5.0)) * 5;
  for (int p = nearest - 40; p <= nearest + 40; p += 5) {
    if (p == 0 || p < -90 || p > 90) continue;
    const double y = -p * ppd;
    const bool major = p % 10 == 0;
    const double half = major ? s * 0.11 : s * 0.05;
    Colour(cr, kWhite);
    cairo_move_to(cr, -half, y);
    cairo_line_to(cr, half, y);
    cairo_stroke(cr);
    if (major) {
      char label[8];
      std::snprintf(label, sizeof label, "%d", std::abs(p));
      Text(cr, label, -half - s * 0.015, y, s * 0.035, 1.0, 0.5);
      Text(cr, label, half + s * 0.015, y, s * 0.035, 0.0, 0.5);
    }
  }
  cairo_restore(cr);
}

// The fixed roll scale over the top, and the pointer that turns with the horizon.
// `pointer`: false without an attitude to point at.
void PaintRollScale(cairo_t* cr, double cx, double cy, double s, const Attitude& a, bool pointer) {
  cairo_new_path(cr);
  const double r = s * 0.40;
  cairo_set_line_width(cr, std::max(2.0, s / 220));
  Colour(cr, kWhite);
  cairo_arc(cr, cx, cy, r, Rad(-90 - 60), Rad(-90 + 60));
  cairo_stroke(cr);
  for (int deg : {-60, -45, -30, -20, -10, 10, 20, 30, 45, 60}) {
    const double len = (deg % 30 == 0) ? s * 0.045 : s * 0.025;
    const double t = Rad(deg - 90);
    cairo_move_to(cr, cx + r * std::cos(t), cy + r * std::sin(t));
    cairo_line_to(cr, cx + (r + len) * std::cos(t), cy + (r + len) * std::sin(t));
    cairo_stroke(cr);
  }
  // The zero mark: a triangle pointing down at the arc.
  const double z = s * 0.03;
  cairo_move_to(cr, cx, cy - r - 1);
  cairo_line_to(cr, cx - z, cy - r - z * 1.4);
  cairo_line_to(cr, cx + z, cy - r - z * 1.4);
  cairo_close_path(cr);
  cairo_fill(cr);
  if (!pointer) return;
  // The pointer: tip on the inside of the arc, turned with the horizon.
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_rotate(cr, -Rad(a.roll));
  cairo_move_to(cr, 0, -r + 2);
  cairo_line_to(cr, -z, -r + z * 1.6);
  cairo_line_to(cr, z, -r + z * 1.6);
  cairo_close_path(cr);
  Colour(cr, kSymbol);
  cairo_fill_preserve(cr);
  Colour(cr, kBlack);
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
  cairo_restore(cr);
}

// The aircraft symbol: two wing bars and a centre square, fixed on the instrument.
void PaintAircraft(cairo_t* cr, double cx, double cy, double s) {
  const double t = std::max(4.0, s * 0.014);  // bar thickness
  const double inner = s * 0.07, outer = s * 0.22, drop = s * 0.035;
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
  for (int side : {-1, 1}) {
    cairo_move_to(cr, cx + side * outer, cy - t / 2);
    cairo_line_to(cr, cx + side * inner, cy - t / 2);
    cairo_line_to(cr, cx + side * inner, cy + drop);
    cairo_line_to(cr, cx + side * (inner + t), cy + drop);
    cairo_line_to(cr, cx + side * (inner + t), cy + t / 2);
    cairo_line_to(cr, cx + side * outer, cy + t / 2);
    cairo_close_path(cr);
  }
  cairo_rectangle(cr, cx - t / 2, cy - t / 2, t, t);
  Colour(cr, kSymbol);
  cairo_fill_preserve(cr);
  Colour(cr, kBlack);
  cairo_set_line_width(cr, 1.5);
  cairo_stroke(cr);
}

void PaintReadouts(cairo_t* cr, double left, double top, double width, double s, const Attitude& a) {
  char text[48];
  const double size = std::max(12.0, s * 0.04);
  const double margin = size * 0.6;
  const long roll = std::lround(a.roll), pitch = std::lround(a.pitch);
  std::snprintf(text, sizeof text, "ROLL %ld%s", std::labs(roll), roll > 0 ? " R" : roll < 0 ? " L" : "");
  OutlinedText(cr, text, left + margin, top + margin, size, 0, 0);
  std::snprintf(text, sizeof text, "PITCH %ld%s", std::labs(pitch), pitch > 0 ? " UP" : pitch < 0 ? " DN" : "");
  OutlinedText(cr, text, left + margin, top + margin + size * 1.4, size, 0, 0);
  long heading = std::lround(a.yaw) % 360;
  std::snprintf(text, sizeof text, "HDG %03ld", heading == 0 ? 360 : heading);
  OutlinedText(cr, text, left + width - margin, top + margin, size, 1.0, 0);
}

void PaintFlag(cairo_t* cr, double cx, double cy, double s, const char* text) {
  const double size = std::max(14.0, s * 0.06);
  cairo_set_font_size(cr, size);
  cairo_text_extents_t e;
  cairo_text_extents(cr, text, &e);
  const double w = e.width + size, h = size * 1.6;
  const double y = cy - s * 0.18;
  cairo_rectangle(cr, cx - w / 2, y - h / 2, w, h);
  Colour(cr, kWarning);
  cairo_fill_preserve(cr);
  Colour(cr, kWhite);
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  Text(cr, text, cx, y, size, 0.5, 0.5);
}

}  // namespace

void PaintHorizon(cairo_t* cr, double left, double top, double width, double height, const Attitude& attitude,
                  AttitudeHealth health) {
  if (width < 2 || height < 2) return;
  cairo_save(cr);
  cairo_rectangle(cr, left, top, width, height);
  cairo_clip(cr);
  cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  const double s = std::min(width, height);
  const double cx = left + width / 2, cy = top + height / 2;
  const double ppd = s / 50.0;  // 25 degrees of pitch from the centre to the nearer edge
  const double reach = std::hypot(width, height) + 90 * ppd;
  const Attitude shown = health == AttitudeHealth::kNoData ? Attitude{} : attitude;
  if (health == AttitudeHealth::kNoData) {
    // No horizon at all rather than a level one the pilot might believe.
    Colour(cr, kNoDataGrey);
    cairo_rectangle(cr, left, top, width, height);
    cairo_fill(cr);
  } else {
    PaintWorld(cr, cx, cy, s, ppd, reach, shown);
  }
  PaintRollScale(cr, cx, cy, s, shown, health != AttitudeHealth::kNoData);
  PaintAircraft(cr, cx, cy, s);
  if (health != AttitudeHealth::kNoData) PaintReadouts(cr, left, top, width, s, shown);
  if (health == AttitudeHealth::kNoData) PaintFlag(cr, cx, cy, s, "NO ATTITUDE DATA");
  else if (health == AttitudeHealth::kStale) PaintFlag(cr, cx, cy, s, "ATT");
  cairo_restore(cr);
}

}  // namespace vanta
