#pragma once
#include <QFont>
#include <QPainter>
#include <QRect>
#include <QSize>
#include <string>

#include "display/common/ColorTable.h"
#include "display/common/DisplayFonts.h"

namespace kestra {

// The alarms as the pages show them: a due alarm or the gear warning in place of the whole
// page, and alarm 0's corner box. Fonts are taken when the painter is (re)built; colours at
// every drawing.
class AlarmPainter {
 public:
  AlarmPainter(const ColorTable& colors, const DisplayFonts& fonts);
  // After a colour-scheme or font change.
  void Rebuild(const DisplayFonts& fonts);

  // A due alarm or the gear warning over the whole page.
  void DrawWarning(QPainter& p, QSize client, const std::string& text) const;
  // Alarm 0's corner box, `top` pixels from the top; returns its rectangle for clicks (empty
  // without a text). A due alarm's message blinks: on the paints where it is not `shown` the
  // box keeps its place (and stays clickable) but nothing is drawn.
  QRect DrawAlarm0Box(QPainter& p, QSize client, const std::string& text, bool shown, int top) const;

 private:
  const ColorTable& colors_;
  QFont large_;
  QFont small_;
};

}  // namespace kestra
