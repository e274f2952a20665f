/*
 * Checks the texts an airspace record makes of its own fields: the short altitude label, the
 * expanded agency name, the multi-line information text and the names of special use types. The
 * records are filled in by hand, so no file is involved. The cases are tables of input and exact
 * output, where line breaks and blank lines count.
 */
#include <gtest/gtest.h>

#include "navdb/AirspaceRecord.h"

namespace kestra {
namespace {

// These are markers, not altitudes: a lower limit of 0 prints as 00, while kSfc prints as SFC.
constexpr int32_t kSfc = AirspaceRecord::kSurface;
constexpr int32_t kUnl = AirspaceRecord::kUnlimited;

TEST(AirspaceTexts, LabelShowsHundredsOfFeet) {
  // The upper limit stands on the first line and the lower on the second. Feet are cut, not
  // rounded, to hundreds (2999 gives 29) and padded to two digits (550 gives 05). With no upper
  // limit the label is one line, the lower limit and a plus sign.
  struct Case {
    int32_t lower, upper;
    const char* label;
  } cases[] = {
      {kSfc, kUnl, "SFC+"},       {1500, 10000, "100\n15"}, {kSfc, 7000, "70\nSFC"},
      {18000, kUnl, "180+"},      {0, 550, "05\n00"},       {1250, 2999, "29\n12"},
      {kSfc, 2500, "25\nSFC"},    {500, 900, "09\n05"},
  };
  for (const Case& c : cases) {
    AirspaceRecord r;
    r.lower = c.lower;
    r.upper = c.upper;
    EXPECT_EQ(r.LabelText(), c.label) << c.lower << " " << c.upper;
  }
}

TEST(AirspaceTexts, CommCodesExpandEverywhere) {
  EXPECT_EQ(AirspaceRecord::ExpandComm("!NEW YORK"), "APPNEW YORK");
  // Each code character is replaced wherever it stands, not just at the start: $ gives TWR, @
  // CNTR, # CTRL and ! APP, while x passes through.
  EXPECT_EQ(AirspaceRecord::ExpandComm("$@#!x$"), "TWRCNTRCTRLAPPxTWR");
  EXPECT_EQ(AirspaceRecord::ExpandComm("PLAIN"), "PLAIN");
}

TEST(AirspaceTexts, InformationText) {
  struct Case {
    const char* what;
    AirspaceRecord record;
    const char* text;
  };
  auto make = [](int kind, int cls, std::string name, std::string comm, double freq,
                 int32_t lower, int32_t upper) {
    AirspaceRecord r;
    r.kind = kind, r.classOrType = cls, r.name = std::move(name), r.comm = std::move(comm);
    r.freq = freq, r.lower = lower, r.upper = upper;
    return r;
  };
  // Missing items, such as an empty agency, a frequency of 0 or a class of 9, vanish together with
  // their blank lines. Ordinary areas show the name before the kind; for kind 15 the type comes
  // first, and no class line appears. A named MOA leaves that type line empty, hence the leading
  // line break.
  Case cases[] = {
      {"class B area with agency and frequency",
       make(11, 1, "NEW YORK", "APPNEW YORK", 125.35, kSfc, 7000),
       "APPNEW YORK\r\n\r\nNEW YORK\r\nTERMINAL CTRL AREA\r\n\r\nCLASS-B\r\n\r\n125.35\r\n\r\n"
       "7000 MSL\r\n\r\nSURFACE\r\n\r\n"},
      {"control zone, whole frequency keeps one decimal",
       make(7, 3, "", "", 120.0, kSfc, 2500),
       "CONTROL ZONE\r\n\r\nCLASS-D\r\n\r\n120.0\r\n\r\n2500 MSL\r\n\r\nSURFACE\r\n\r\n"},
      {"control area, class out of range",
       make(6, 9, "", "", 0, 4500, kUnl),
       "CONTROL AREA\r\n\r\nUNLIMITED\r\n\r\n4500 MSL\r\n\r\n"},
      {"plain boundary",
       make(2, 6, "X", "", 0, kSfc, kUnl),
       "X\r\nBDRY\r\n\r\nCLASS-G\r\n\r\nUNLIMITED\r\n\r\nSURFACE\r\n\r\n"},
      {"named MOA shows no type",
       make(15, 2, "SHAW MOA", "", 0, 8000, 18000),
       "\r\nSHAW MOA\r\n\r\n18000 MSL\r\n\r\n8000 MSL\r\n\r\n"},
      {"MOA without name", make(15, 2, "", "", 0, 8000, 18000),
       "MOA\r\n\r\n18000 MSL\r\n\r\n8000 MSL\r\n\r\n"},
      {"restricted with name", make(15, 4, "R-2508", "", 0, kSfc, kUnl),
       "RESTRICTED\r\nR-2508\r\n\r\nUNLIMITED\r\n\r\nSURFACE\r\n\r\n"},
      {"unknown SUA type", make(15, 9, "", "", 0, kSfc, 100),
       "UNKNOWN SUA\r\n\r\n100 MSL\r\n\r\nSURFACE\r\n\r\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.record.InfoText(), c.text) << c.what;
}

TEST(AirspaceTexts, SuaTypes) {
  const char* names[] = {"ALERT",      "DANGER",         "MOA",     "PROHIBITED",
                         "RESTRICTED", "TEMP RSRVD AIRSPACE", "WARNING"};
  // For kind 15 classOrType is the index into these names, so their order must match the stored
  // numbers.
  for (int i = 0; i < 7; ++i) EXPECT_STREQ(AirspaceRecord::SuaTypeText(i), names[i]);
  EXPECT_STREQ(AirspaceRecord::SuaTypeText(7), "UNKNOWN SUA");
  // Both ends of the range are checked, since the number comes from a record and may be outside
  // the list.
  EXPECT_STREQ(AirspaceRecord::SuaTypeText(-1), "UNKNOWN SUA");
}

}  // namespace
}  // namespace kestra
