#pragma once
#include "app/CKestraApp.h"
#include "platform/Clock.h"

namespace kestra::test {

// The options of an application that a test drives: dialogs answered, the load report
// acknowledged, message boxes to the error output, no port scanning, the test's clock.
inline CKestraApp::Options AutomatedAppOptions(const TickClock& clock) {
  CKestraApp::Options options;
  options.answerDisclaimer = true;
  options.acknowledgeReport = true;
  options.quiet = true;
  options.portScanning = false;
  options.clock = &clock;
  return options;
}

}  // namespace kestra::test
