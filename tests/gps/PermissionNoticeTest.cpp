/*
 * Checks how PermissionNotice filters a sequence of status texts: during a scan a permission error
 * stays on show over later statuses until a receiver answers.
 */
#include "gps/PermissionNotice.h"

#include <gtest/gtest.h>

namespace kestra {
namespace {

const std::string kDenied = "COM1 9600\nNo permission to open /dev/ttyUSB0: the user must be in the dialout group";

TEST(PermissionNoticeTest, AScanKeepsThePermissionErrorUntilAReceiverAnswers) {
  PermissionNotice notice;
  // One notice goes through the steps in order, so each expected text depends on the steps before
  // it. The last step repeats an ordinary error to show that the kept one is gone.
  const struct {
    std::string status;
    bool answers;
    std::string shown;
  } steps[] = {
      {"COM1 9600\nInvalid Port", false, "COM1 9600\nInvalid Port"},  // nothing to keep yet
      {kDenied, false, kDenied},
      {"COM2 9600\nInvalid Port", false, kDenied},
      {"COM3 4800\nNo Gps Rcvr Activity", false, kDenied},
      {"COM3 4800\nWaiting for NMEA gpgga", true, "COM3 4800\nWaiting for NMEA gpgga"},
      {"COM4 9600\nInvalid Port", false, "COM4 9600\nInvalid Port"},  // forgotten once answered
  };
  for (const auto& step : steps) EXPECT_EQ(notice.Filter(step.status, true, step.answers), step.shown) << step.status;
}

TEST(PermissionNoticeTest, AFixedPortShowsItsOwnStatus) {
  PermissionNotice notice;
  // With the second argument false nothing is held back, so the next status replaces the error.
  EXPECT_EQ(notice.Filter(kDenied, false, false), kDenied);
  EXPECT_EQ(notice.Filter("COM1 4800\nNo Gps Rcvr Activity", false, false), "COM1 4800\nNo Gps Rcvr Activity");
  EXPECT_TRUE(PermissionNotice::IsPermissionError(kDenied));
  EXPECT_FALSE(PermissionNotice::IsPermissionError("COM1 9600\nInvalid Port"));
}

}  // namespace
}  // namespace kestra
