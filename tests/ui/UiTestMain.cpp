#include <gtest/gtest.h>

#include <QApplication>

#include "support/FreshProcessState.h"

// Widgets need one application object for the whole run; the offscreen platform needs no
// display.
int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  kestra::test::FreshProcessState::Install();
  return RUN_ALL_TESTS();
}
