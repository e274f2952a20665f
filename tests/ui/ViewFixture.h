#pragma once
#include <gtest/gtest.h>

#include <QAction>
#include <QTest>

#include <memory>
#include <optional>
#include <string>

#include "app/CKestraApp.h"
#include "app/CMainFrame.h"
#include "core/DataFolders.h"
#include "core/ProcessState.h"
#include "display/shell/qt/CKestraView.h"
#include "nav/CKestraDoc.h"
#include "nav/CommandIds.h"
#include "platform/Clock.h"
#include "platform/Folders.h"
#include "platform/ProfileStore.h"
#include "support/TempFolder.h"

namespace kestra {

// The real application on empty data folders, with a clock the test drives and no serial
// ports touched.
class ViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    OverrideProgramFolder(folder_.MakeFolder("program"));
    OverrideDocumentsFolder(std::optional<std::string>(folder_.MakeFolder("documents")));
    ProcessState::Get().SetDataSearchPath(BuildDataSearchPath());
    settings_ = std::make_unique<SettingsStore>(std::make_unique<ProfileStore>(folder_.File("profile.ini")));
  }
  void TearDown() override {
    app_.reset();
    settings_.reset();
    OverrideProgramFolder(std::nullopt);
    OverrideDocumentsFolder(std::nullopt);
  }

  std::string Start(bool acknowledgeReport = true, std::string planFile = {}, bool answerDisclaimer = true) {
    CKestraApp::Options options;
    options.answerDisclaimer = answerDisclaimer;
    options.acknowledgeReport = acknowledgeReport;
    options.quiet = quiet_;
    options.portScanning = false;
    options.clock = &clock_;
    options.planFile = std::move(planFile);
    app_ = std::make_unique<CKestraApp>(*settings_, options);
    return app_->InitInstance();
  }
  // Waits (on events, not on time) for the load to end.
  void WaitUntilReady() {
    ASSERT_TRUE(QTest::qWaitFor([this] { return View().Loading().ViewReady(); }, 20000));
  }
  CKestraView& View() { return app_->View(); }
  CKestraDoc& Doc() { return app_->Doc(); }
  QAction* Action(int command) { return app_->Frame().ActionFor(command); }
  // What a menu shows for an item: states are refreshed as the menu opens.
  QAction* ShownAction(int command) {
    app_->Frame().UpdateCommandStates();
    return Action(command);
  }
  void SimulatorOn() {
    ShownAction(cmd::kSimulator)->trigger();
    ASSERT_TRUE(Doc().SimulatorOn());
  }

  test::TempFolder folder_;
  bool quiet_ = true;  // the document's boxes go to the error output, nothing is asked
  ManualTickClock clock_{1000};
  std::unique_ptr<SettingsStore> settings_;
  std::unique_ptr<CKestraApp> app_;
};

}  // namespace kestra
