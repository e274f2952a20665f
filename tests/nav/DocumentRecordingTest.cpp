/*
 * Drives a whole document through the fixture and checks what it records and what it loads: the
 * flown track, the flight time log, plan files and route text, and the magnetic variation taken
 * from the receiver. Settings are stored before MakeDoc, position ticks or commands follow, and
 * the results are read from the document or from files in the temporary folder. Several tests
 * destroy the document on purpose, because its destructor writes the last part of the log and the
 * changed options.
 */
#include <gtest/gtest.h>

#include "nav/CommandIds.h"
#include "nav/DocumentFixture.h"

namespace kestra {
namespace {

using test::Deg;

// A GGA sentence with a GPS fix of 8 satellites at 1000 m, so the position counts as navigable.
std::string Gga() {
  // Everything between the dollar sign and the asterisk goes into the checksum, so body holds
  // neither of them.
  std::string body = "GPGGA,120000,4100.0000,N,07336.0000,W,1,08,0.9,1000.0,M,0.0,M,,";
  unsigned sum = 0;
  // An NMEA checksum is the exclusive or of all these characters, sent as two hexadecimal digits.
  for (char c : body) sum ^= static_cast<unsigned char>(c);
  char check[8];
  std::snprintf(check, sizeof check, "*%02X", sum);
  return "$" + body + check;
}

class DocumentRecordingTest : public test::DocumentFixture {
 protected:
  // The sentence goes in before the tick, so the fix is already there when the tick decides
  // whether to record a point.
  void FixedTickAt(const GeoPoint& p, double speedKt, double trackTrue) {
    doc->Fix().AcceptLine(Gga());
    TickAt(p, speedKt, trackTrue);
  }
};

TEST_F(DocumentRecordingTest, TrackingRecordsPointsAndTheTrackSavesAndLoads) {
  settings.SetInt("Options", "LogEnable", 0, true);
  MakeDoc();
  EXPECT_FALSE(doc->Recorder().HasTrack());
  FixedTickAt(Deg(41, -73.7), 100, 90);
  EXPECT_FALSE(doc->Recorder().HasTrack()) << "tracking is off by default";
  EXPECT_EQ(doc->Recorder().SaveTrackFile(dir.File("none.trk")), "No track to save");

  ASSERT_TRUE(doc->OnCommand(cmd::kTrackEnable));
  CommandUi ui;
  doc->UpdateCommand(cmd::kTrackEnable, ui);
  EXPECT_TRUE(ui.checked);
  FixedTickAt(Deg(41, -73.6), 100, 90);
  ASSERT_TRUE(doc->Recorder().HasTrack());
  std::vector<GeoPoint> points;
  // Points are appended to the caller's vector. The result is false while the track only grows and
  // true once the earlier points no longer hold, as after the clear below.
  EXPECT_FALSE(doc->Recorder().TrackPointsSince(points, false));
  ASSERT_EQ(points.size(), 1u);

  ASSERT_EQ(doc->Recorder().SaveTrackFile(dir.File("flight.trk")), "");
  std::string text = dir.Read("flight.trk");
  EXPECT_NE(text.find(",41.000000,-73.600000,100,90,"), std::string::npos) << text;

  doc->OnCommand(cmd::kTrackClear);
  EXPECT_FALSE(doc->Recorder().HasTrack());
  points.clear();
  EXPECT_TRUE(doc->Recorder().TrackPointsSince(points, true)) << "the map hears that the track went";
  ASSERT_EQ(doc->Recorder().OpenTrackFile(dir.File("flight.trk")), "");
  EXPECT_TRUE(doc->Recorder().HasTrack());
  dir.Write("bad.trk", "20240101,1200,40,-74,1,2,3\r\n");
  EXPECT_EQ(doc->Recorder().OpenTrackFile(dir.File("bad.trk")), "Invalid format!");
  EXPECT_EQ(doc->Recorder().OpenTrackFile(dir.File("none.trk")),
            "Cannot open " + dir.File("none.trk") + ": No such file or directory");
  // The two failed opens leave nothing behind: the track loaded from flight.trk just before is
  // gone as well.
  EXPECT_FALSE(doc->Recorder().HasTrack());
  // Tracking is kept for the next start.
  doc.reset();
  EXPECT_EQ(settings.GetInt("Options", "Tracking", 0), 1);
}

TEST_F(DocumentRecordingTest, FlightTimeLogNamesTheNearestAirportAndLandsOnClose) {
  // With both thresholds at 40, the tick at 30 kt writes nothing and the one at 60 kt declares the
  // take-off.
  settings.SetInt("Options", "LogStartVal", 40, true);
  settings.SetInt("Options", "LogEndVal", 40, true);
  AddAirport("KHPN", Deg(41.067, -73.708));
  MakeDoc();
  TickAt(Deg(41.07, -73.70), 30, 90);
  EXPECT_EQ(dir.Read("kestra-log.txt"), "");
  TickAt(Deg(41.07, -73.70), 60, 90);
  std::string takeOff = dir.Read("kestra-log.txt");
  EXPECT_NE(takeOff.find(",KHPN"), std::string::npos) << takeOff;
  EXPECT_EQ(takeOff.find("\r\n"), std::string::npos) << "the line waits for the landing";
  TickAt(Deg(41.5, -73.0), 120, 90);
  doc.reset();  // closing the program airborne writes the landing part
  std::string line = dir.Read("kestra-log.txt");
  EXPECT_EQ(line.substr(line.size() - 2), "\r\n");
  // Six commas separate seven fields: date, take-off time and place, landing time and place,
  // minutes and hours.
  EXPECT_EQ(std::count(line.begin(), line.end(), ','), 6) << line;
}

TEST_F(DocumentRecordingTest, PlanFilesAndRouteTextThroughTheDocument) {
  AddFix("f.AAA", Deg(41, -74));
  AddFix("f.BBB", Deg(41.5, -73.5));
  MakeDoc();
  EXPECT_FALSE(doc->CanSavePlan());
  // One unknown name rejects the whole route, so the two good waypoints before it do not become a
  // plan either.
  ASSERT_EQ(doc->SetRouteText("AAA BBB@45 LAKE", true, true), "LAKE navaid not found!");
  EXPECT_FALSE(doc->CanSavePlan());
  ASSERT_EQ(doc->SetRouteText("AAA BBB@45", true, true), "");
  EXPECT_TRUE(host.modified);
  EXPECT_EQ(doc->EnterRouteText(), "AAA BBB@45");
  ASSERT_TRUE(doc->CanSavePlan());
  ASSERT_EQ(doc->SavePlanFile(dir.File("trip.fp")), "");
  // The file holds full keys with their type prefix, while the route text shows bare identifiers;
  // the @45 suffix is kept in both.
  EXPECT_EQ(dir.Read("trip.fp"), "f.AAA\r\nf.BBB@45\r\n");
  EXPECT_FALSE(host.modified);
  doc->ClearPlan();
  // The second line gives a name with its latitude and longitude in degrees, so HOME needs no
  // record in the data.
  dir.Write("trip2.fp", "f.BBB\r\nHOME 41.2 -73.9\r\n");
  ASSERT_EQ(doc->OpenPlanFile(dir.File("trip2.fp")), "");
  EXPECT_EQ(doc->EnterRouteText(), "BBB HOME");
  // No trip.dat was ever written, yet the error is about the type: the extension is judged before
  // a missing file could be reported.
  EXPECT_EQ(doc->OpenPlanFile(dir.File("trip.dat")), "Unsupported file-type!");
  EXPECT_FALSE(doc->CanSavePlan()) << "a failed load leaves no plan";
}

// A plan file whose first line is good and whose second is not loads nothing: no plan, no
// active waypoint, and the plan open before is gone too (the file replaced it).
TEST_F(DocumentRecordingTest, PlanFileFailingOnItsSecondLineLeavesNoPlan) {
  AddFix("f.AAA", Deg(41, -74));
  AddFix("f.BBB", Deg(41.5, -73.5));
  MakeDoc();
  const std::pair<const char*, const char*> files[] = {
      {"f.AAA\r\nNOWHERE\r\n", "NOWHERE"},        // not in the data
      {"f.AAA\r\nHOME 91.5 -73.9\r\n", "HOME"},  // a user position off the globe
  };
  for (auto [text, culprit] : files) {
    // Each round starts with a good plan and an active waypoint, so the empty results below must
    // come from the failed load.
    ASSERT_EQ(doc->SetRouteText("BBB", true, true), "");
    TickAt(Deg(41.2, -73.8), 120, 90);
    ASSERT_EQ(State().activeKey, "f.BBB");
    dir.Write("bad.fp", text);
    const std::string error = doc->OpenPlanFile(dir.File("bad.fp"));
    EXPECT_NE(error.find(culprit), std::string::npos) << text << ": " << error;
    EXPECT_FALSE(doc->HasPlan()) << text;
    EXPECT_FALSE(doc->CanSavePlan()) << text;
    EXPECT_EQ(State().activeKey, "") << text;
    // A tick chooses the active waypoint anew, so a leftover of the old plan would show up here.
    TickAt(Deg(41.2, -73.8), 120, 90);
    EXPECT_EQ(State().activeKey, "") << text << ": nothing to fly after the next tick either";
  }
}

}  // namespace
}  // namespace kestra

namespace kestra {
namespace {

class DocumentVariationTest : public test::DocumentFixture {};

TEST_F(DocumentVariationTest, SimulatorAndEditModeForgetTheReceiversVariation) {
  // Each round builds a new document, so the variation forgotten in the first cannot help the
  // second.
  for (bool simulator : {true, false}) {
    MakeDoc();
    // West variation is added to a true track: 90 + 13 = 103. Once the receiver's value is
    // forgotten, 90 stays 90.
    doc->Fix().AcceptLine(test::Rmc(Deg(41, -73.7), 100, 90, 13));
    doc->ProcessGpsInput();
    ASSERT_DOUBLE_EQ(doc->TrackMagnetic(90), 103) << "13 degrees west from the receiver";
    if (simulator)
      doc->SetSimulator(true);
    else
      doc->ToggleEditMode();
    EXPECT_DOUBLE_EQ(doc->TrackMagnetic(90), 90) << (simulator ? "simulator" : "edit mode")
                                                 << ": no database variation is known here";
    doc.reset();
  }
}

}  // namespace
}  // namespace kestra
