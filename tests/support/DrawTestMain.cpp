#include <gtest/gtest.h>

#include <QGuiApplication>

#include "support/FreshProcessState.h"

// The main of the tests of the display's Qt halves: drawing with fonts needs one application
// object for the whole run; the offscreen platform needs no display.
int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  kestra::test::FreshProcessState::Install();
  return RUN_ALL_TESTS();
}
