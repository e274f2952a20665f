#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "core/StringTable.h"
#include "display/dialogs/goto/GotoForm.h"
#include "navdb/AirportRecord.h"
#include "navdb/FixRecord.h"
#include "navdb/VorRecord.h"

namespace kestra {
namespace {

// A few records found by key, and by bare identifier as the document finds them (airport,
// VOR, NDB, fix in that order).
class Records : public RecordService {
 public:
  Records() {
    Add(std::make_unique<AirportRecord>(), "a.KHPN");
    auto jfk = std::make_unique<AirportRecord>();
    jfk->sourceLetter = 'K';
    Add(std::move(jfk), "a.JFK");  // stored under its short key, known to be a K airport
    Add(std::make_unique<VorRecord>(), "v.HFD");
    Add(std::make_unique<FixRecord>(), "u.MYFIX");  // a user fix
  }
  const NavRecord* LookupRecord(std::string_view key) override {
    if (auto it = byKey_.find(std::string(key)); it != byKey_.end()) return it->second.get();
    for (const char* prefix : {"a.", "v.", "n.", "f.", "u."})
      if (auto it = byKey_.find(prefix + std::string(key)); it != byKey_.end()) return it->second.get();
    return nullptr;
  }
  double TrackMagnetic(double deg) const override { return deg; }
  double TrueFromMagnetic(double deg) const override { return deg; }

 private:
  void Add(std::unique_ptr<NavRecord> record, const std::string& key) {
    record->SetKey(key);
    byKey_[key] = std::move(record);
  }
  std::map<std::string, std::unique_ptr<NavRecord>> byKey_;
};

class GotoFormTest : public ::testing::Test {
 protected:
  // The form as the view opens it for `key`.
  GotoForm& Opened(const std::string& key, double obs = kNoAngle, int altitude = kNoAltitude, bool edit = false) {
    form.Prepare(key, obs, altitude, edit);
    form.Open();
    return form;
  }
  Records records;
  GotoForm form{records};
};

TEST_F(GotoFormTest, OpeningShowsTheIdentifierOfTheKey) {
  struct Case {
    const char* key;
    const char* ident;
    const char* keyAfter;
    bool info;
  };
  const Case cases[] = {
      {"a.KHPN", "KHPN", "a.KHPN", true},
      {"a.JFK", "KJFK", "a.KJFK", true},  // the ICAO letter is put in front of a short airport key
      {"v.HFD", "HFD", "v.HFD", false},
      {"HFD", "HFD", "HFD", false},  // a bare identifier is shown as it is
      {"a.", "a.", "a.", false},
      {"", "", "", false},
  };
  for (const Case& c : cases) {
    Opened(c.key);
    EXPECT_EQ(form.identText, c.ident) << c.key;
    EXPECT_EQ(form.key, c.keyAfter) << c.key;
    EXPECT_EQ(form.infoEnabled, c.info) << c.key;
  }
}

TEST_F(GotoFormTest, RadialAndAltitudeStartFromTheLegAndTheProfile) {
  Opened("v.HFD", 271.9, 4500);
  EXPECT_EQ(form.radialText, "271");
  EXPECT_EQ(form.altitudeText, "45");
  Opened("v.HFD", kNoAngle, 4550);
  EXPECT_EQ(form.radialText, "");
  EXPECT_EQ(form.altitudeText, "45.5");
  Opened("v.HFD", 0.0, kNoAltitude, true);
  EXPECT_TRUE(form.findMode);
  EXPECT_EQ(form.altitudeText, "");
}

TEST_F(GotoFormTest, TheTypedTextIsLookedUp) {
  struct Case {
    const char* typed;
    const char* error;  // empty: accepted
    const char* key;
  };
  const std::string notFound = LoadString(strings::kNotFound);
  const Case cases[] = {
      {"HFD", "", "HFD"},             // an identifier
      {"  MYFIX ", "", "MYFIX"},      // a user fix, spaces trimmed
      {"KHPN", "", "a.KHPN"},         // the key already shown stays
      {"NOWHERE", "Not found!", ""},  // unknown text
      {"", "", ""},                   // empty: resume the plan
  };
  for (const Case& c : cases) {
    Opened("a.KHPN");
    form.identText = c.typed;
    EXPECT_EQ(form.Accept(), c.error) << c.typed;
    if (*c.error == '\0') {
      EXPECT_EQ(form.key, c.key) << c.typed;
    }
  }
  EXPECT_EQ(notFound, "Not found!");
  // A key named in other letters than typed still stands for the text typed.
  Opened("a.khpn");
  form.identText = "KHPN";
  EXPECT_EQ(form.Accept(), "");
  EXPECT_EQ(form.key, "a.khpn");
}

TEST_F(GotoFormTest, RadialAndAltitudeAreChecked) {
  struct Case {
    const char* radial;
    bool reciprocal;
    const char* altitude;
    const char* error;
    const char* radialAfter;
    int altitudeFt;
  };
  const Case cases[] = {
      {"", false, "", "", "", kNoAltitude},
      {"direct", false, "", "", "", kNoAltitude},
      {"90", false, "45", "", "90", 4500},
      {"90", true, " 1.25 ", "", "270", 125},
      {"300", true, "", "", "120", kNoAltitude},
      {"360", false, "", "", "360", kNoAltitude},
      {"361", false, "", "Invalid radial!", "", kNoAltitude},
      {"-1", false, "", "Invalid radial!", "", kNoAltitude},
      {"9O", false, "", "Invalid radial!", "", kNoAltitude},
      {"90", false, "4k", "Invalid Altitude!", "", kNoAltitude},
      // Altitudes no aircraft flies at are refused, not dropped after OK.
      {"90", false, "99999999", "Altitude must be from -20 to 600 hundreds of feet.", "", kNoAltitude},
      {"90", false, "1e308", "Altitude must be from -20 to 600 hundreds of feet.", "", kNoAltitude},
      {"90", false, "600", "", "90", 60000},
      {"90", false, "-20", "", "90", -2000},
  };
  for (const Case& c : cases) {
    Opened("v.HFD");
    form.identText = "HFD";
    form.radialText = c.radial;
    form.reciprocal = c.reciprocal;
    form.altitudeText = c.altitude;
    EXPECT_EQ(form.Accept(), c.error) << c.radial << " " << c.altitude;
    if (*c.error != '\0') continue;
    EXPECT_EQ(form.radialText, c.radialAfter) << c.radial;
    EXPECT_EQ(form.AltitudeFt(), c.altitudeFt) << c.altitude;
  }
}

TEST_F(GotoFormTest, InfoAndDmeNeedAKnownIdentifier) {
  Opened("a.KHPN");
  EXPECT_TRUE(form.InfoEnabledFor(" KHPN"));
  EXPECT_FALSE(form.InfoEnabledFor("HFD"));  // a VOR has no airport information
  EXPECT_FALSE(form.InfoEnabledFor(""));
  form.identText = "";
  EXPECT_EQ(form.AcceptLookup(), "Not found!");
  form.identText = "HFD";
  EXPECT_EQ(form.AcceptLookup(), "");
  EXPECT_EQ(form.key, "HFD");
}

}  // namespace
}  // namespace kestra
