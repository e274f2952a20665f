#include <gtest/gtest.h>

#include <QApplication>

#include "support/FreshProcessState.h"
#include "support/TempFolder.h"

// Widgets need one application object for the whole run; the offscreen platform needs no
// display. Qt keeps its own settings (the file dialogs' history, among them) in the user's
// config folder: the run gets one of its own, so that runs at the same time, or the machine's
// history, never change what a dialog offers.
int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  kestra::test::TempFolder home;
  qputenv("XDG_CONFIG_HOME", home.MakeFolder("config").c_str());
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  kestra::test::FreshProcessState::Install();
  return RUN_ALL_TESTS();
}
