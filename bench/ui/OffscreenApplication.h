#pragma once
#include <QApplication>

namespace kestra::bench {

// The one application object a benchmark program's widgets and fonts need, on the offscreen
// platform, made at first use.
inline QApplication& OffscreenApplication() {
  static int argc = 1;
  static char name[] = "kestra_bench";
  static char* argv[] = {name, nullptr};
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static QApplication app(argc, argv);
  return app;
}

}  // namespace kestra::bench
