/*
 * Checks the sums and the entry rules behind an altitude dialog without opening one. One test
 * turns an entered reading into an offset in feet, the other feeds in raw texts and expects either
 * a message or parsed numbers. Both are table driven, so a new case is a new row.
 */
#include "display/dialogs/altitude/AltitudeAdjust.h"

#include <gtest/gtest.h>

#include "core/Geodesy.h"

namespace kestra {
namespace {

TEST(AltitudeAdjustTest, TheAltimetersReadingBecomesTheCorrection) {
  struct Case {
    double entered;
    bool metres;
    int uncorrected, shown;
    bool enabled;
    int correction;
  };
  // The correction is the entry in feet less a reference altitude. A known uncorrected altitude
  // wins as reference, so the second row gives 3500 - 3420 = 80 although 3600 is shown.
  const Case cases[] = {
      {3500, false, 3420, 3420, true, 80},
      {3500, false, 3420, 3600, true, 80},                 // from the receiver's own altitude
      {3500, false, kNoAltitude, 3450, true, 50},          // or, unknown, from the one shown
      {1000, true, 3200, 3200, true, 81},                  // 1000 m = 3281 ft
      {3500, false, 3420, 3420, false, kNoAltCorrection},  // switched off: no correction
      {3500, false, kNoAltitude, kNoAltitude, true, kNoAltCorrection},
  };
  for (const Case& c : cases)
    EXPECT_EQ(AltitudeCorrectionFor(c.entered, c.metres, c.uncorrected, c.shown, c.enabled), c.correction)
        << c.entered << (c.metres ? " m" : " ft");
  // The input is in feet whatever the display unit: 3281 x 0.3048 is 1000.05, shown as 1000. The
  // unknown marker must come back unconverted.
  EXPECT_EQ(AltitudeShown(3281, true), 1000);
  EXPECT_EQ(AltitudeShown(3281, false), 3281);
  EXPECT_EQ(AltitudeShown(kNoAltitude, true), kNoAltitude);
}

// The dialog's fields say what range they take; the altitude counts only while enabled.
TEST(AltitudeAdjust, EntriesAreCheckedAgainstTheirRange) {
  struct Case {
    const char* altitude;
    bool metres, enabled;
    const char* minutes;
    const char* error;
  };
  const Case cases[] = {
      {"3500", false, true, "30", ""},
      {" 1000 ", true, true, "30", ""},
      {"99999999", false, true, "30", "Invalid Altitude!\nAltitude must be from -2000 to 60000 ft."},
      {"1e308", false, true, "30", "Invalid Altitude!\nAltitude must be from -2000 to 60000 ft."},
      {"20000", true, true, "30", "Invalid Altitude!\nAltitude must be from -600 to 18000 m."},
      {"abc", false, true, "30", "Invalid Altitude!\nInvalid Altitude 'abc'."},
      {"abc", false, false, "30", ""},
      {"3500", false, true, "-1", "Invalid time!\nTime must be from 0 to 1440 minutes."},
      {"3500", false, true, "soon", "Invalid time!\nInvalid Time 'soon'."},
  };
  for (const Case& c : cases) {
    double altitude = 0;
    int minutes = 0;
    EXPECT_EQ(CheckAltitudeEntry(c.altitude, c.metres, c.enabled, c.minutes, altitude, minutes), c.error)
        << c.altitude << " " << c.minutes;
  }
  // The table compares messages only; this call checks that an accepted entry also fills both
  // output parameters.
  double altitude = 0;
  int minutes = 0;
  ASSERT_EQ(CheckAltitudeEntry("3500", false, true, "30", altitude, minutes), "");
  EXPECT_EQ(altitude, 3500);
  EXPECT_EQ(minutes, 30);
}

}  // namespace
}  // namespace kestra
