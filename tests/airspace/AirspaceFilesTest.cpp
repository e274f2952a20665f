/*
 * Checks the way an airspace goes from a written binary file back into memory: tile search,
 * outline loading, box filtering and thinning. Airspaces are written to temporary files that join
 * one set; SearchAirspace hands records to a Recorder, and LoadOutline then uses a record to fetch
 * its outline parts into the same Recorder. The AirspaceFinder tests go through one object
 * instead, which adds the overlap check that the raw search leaves out. AreaBox lists west, east,
 * south, north, while BoxAirspace takes west, south, east, north, so the two argument orders must
 * not be mixed.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "AirspaceFixtures.h"
#include "navdb/AirspaceRecord.h"
#include "navdb/AreaVisitor.h"
#include "navdb/airspace/AirspaceFinder.h"
#include "navdb/airspace/OutlineThinner.h"

namespace kestra {
namespace {

using test::AirspaceFiles;
using test::BoxAirspace;
using test::Part;

// Collects what the set reports. It appends and does not clear itself, so a test that searches or
// loads twice empties the vectors in between.
class Recorder : public AreaVisitor {
 public:
  int VisitAirspace(const AirspaceRecord& a, void*) override {
    records.push_back(a);
    // A non-zero result ends the search and comes back from SearchAirspace; with stopAfter at 0
    // the search runs to its end.
    return stopAfter > 0 && int(records.size()) >= stopAfter;
  }
  int AddOutline(const float* points, int count, void*) override {
    // The count is a number of floats, not of points: two floats make one latitude and longitude
    // pair.
    parts.emplace_back(points, points + count);
    return 0;
  }
  std::vector<AirspaceRecord> records;
  std::vector<std::vector<float>> parts;
  int stopAfter = 0;
};

TEST(AirspaceFiles, RowsBecomeRecords) {
  // 0xB1 packs two fields: the high digit becomes kind 11 and the low digit becomes classOrType 1.
  AirspaceInput in = BoxAirspace(42, -74.5, 40.2, -73.2, 40.9, 0xB1);
  in.name = "NEW YORK";
  in.comm = "!NEW YORK";
  in.freqMHz = 125.35;
  in.lower = AirspaceRecord::kSurface;
  in.upper = AirspaceRecord::kUnlimited;
  in.centreLat = 40.64, in.centreLon = -73.78;
  in.radius = 30.5;
  AirspaceFiles files;
  // A first file with a far-away airspace gives the tested one file index 1, so an index stuck at
  // 0 would show up.
  files.Add({BoxAirspace(1, 10, 10, 11, 11)});
  files.Add({in});
  ASSERT_EQ(files.error, "");
  Recorder r;
  EXPECT_EQ(files.set.SearchAirspace({-74, -73.5, 40.5, 40.6}, r, nullptr), 0);
  ASSERT_FALSE(r.records.empty());
  const AirspaceRecord& a = r.records[0];
  EXPECT_EQ(a.name, "NEW YORK");
  EXPECT_EQ(a.id, 42);
  EXPECT_EQ(a.kind, 11);
  EXPECT_EQ(a.classOrType, 1);
  EXPECT_EQ(a.comm, "APPNEW YORK");
  EXPECT_NEAR(a.freq, 125.35, 1e-9);
  EXPECT_EQ(a.lower, AirspaceRecord::kSurface);
  EXPECT_EQ(a.upper, AirspaceRecord::kUnlimited);
  // The centre is held in radians although the input gave degrees.
  EXPECT_NEAR(a.centre.lat * kDegPerRad, 40.64, 1e-6);
  EXPECT_NEAR(a.centre.lon * kDegPerRad, -73.78, 1e-6);
  EXPECT_NEAR(a.radius, 30.5, 1e-4);
  EXPECT_NEAR(a.NorthDeg(), 40.9, 1e-5);
  EXPECT_NEAR(a.WestDeg(), -74.5, 1e-5);
  EXPECT_NEAR(a.SouthDeg(), 40.2, 1e-5);
  EXPECT_NEAR(a.EastDeg(), -73.2, 1e-5);
  EXPECT_EQ(a.fileIndex, 1) << "the file's place in the set, for its outline";
}

TEST(AirspaceFiles, TileWalkWidensTheBoxByOneTile) {
  // One airspace per tile along latitude 40.5, from -78 to -70.
  std::vector<AirspaceInput> row;
  // Each box spans 0.2 to 0.8 of a degree within one tile, so the ids tell which tiles were
  // walked: id 24 stands for longitude -76.
  for (int lon = -78; lon < -70; ++lon) row.push_back(BoxAirspace(100 + lon, lon + 0.2, 40.2, lon + 0.8, 40.8));
  AirspaceFiles files;
  files.Add(row);
  Recorder r;
  // The box in tile -76 ends at -75.2, west of the area, and is still reported: the search picks
  // by tile and does not compare boxes.
  files.set.SearchAirspace({-74.5, -73.5, 40.3, 40.7}, r, nullptr);
  std::vector<int> ids;
  for (const AirspaceRecord& a : r.records) ids.push_back(a.id);
  // Longitude tiles floor(-74.5) - 1 = -76 up to ceil(-73.5) + 1 = -72, not included.
  EXPECT_EQ(ids, (std::vector<int>{100 - 76, 100 - 75, 100 - 74, 100 - 73}));

  r.records.clear();
  r.stopAfter = 2;
  EXPECT_EQ(files.set.SearchAirspace({-74.5, -73.5, 40.3, 40.7}, r, nullptr), 1);
  EXPECT_EQ(r.records.size(), 2u);
}

TEST(AirspaceFiles, OutlinePartsAreCutTo200PartsOf1600Bytes) {
  AirspaceInput big = BoxAirspace(5, 1, 1, 2, 2);
  // 500 floats take 2000 bytes; the cut at 1600 bytes leaves 400 floats, which is 200 points.
  std::vector<float> longRun(500);
  for (size_t i = 0; i < longRun.size(); ++i) longRun[i] = float(i) * 1e-4f;
  big.parts = {longRun, {0.5f, 0.25f, 0.75f}};
  AirspaceInput many = BoxAirspace(6, 1, 1, 2, 2);
  many.parts.clear();
  for (int i = 0; i < 205; ++i) many.parts.push_back({float(i) * 1e-3f, 0.1f});
  AirspaceFiles files;
  files.Add({big, many, BoxAirspace(7, 1, 1, 2, 2)});
  Recorder r;
  files.set.SearchAirspace({1.2, 1.4, 1.2, 1.4}, r, nullptr);
  std::map<int, AirspaceRecord> byId;
  // emplace keeps the first record of an id, so an airspace reported from several tiles still
  // counts once.
  for (const AirspaceRecord& a : r.records) byId.emplace(a.id, a);
  ASSERT_EQ(byId.size(), 3u);

  EXPECT_EQ(files.set.LoadOutline(byId[5], r, nullptr), 2);
  ASSERT_EQ(r.parts.size(), 2u);
  EXPECT_EQ(r.parts[0], std::vector<float>(longRun.begin(), longRun.begin() + 400));
  EXPECT_EQ(r.parts[1], (std::vector<float>{0.5f, 0.25f, 0.75f}));

  r.parts.clear();
  EXPECT_EQ(files.set.LoadOutline(byId[6], r, nullptr), 200);
  ASSERT_EQ(r.parts.size(), 200u);
  EXPECT_EQ(r.parts[199], (std::vector<float>{float(199) * 1e-3f, 0.1f}));

  AirspaceRecord unknown = byId[7];
  // The set holds one file, at index 0, so index 3 must give no parts instead of reading past the
  // end.
  unknown.fileIndex = 3;
  EXPECT_EQ(files.set.LoadOutline(unknown, r, nullptr), 0) << "no such file";
}

TEST(AirspaceFinder, EachAirspaceOnceAndOnlyWhenItsBoxOverlaps) {
  AirspaceFiles files;
  files.Add({BoxAirspace(1, -75.5, 39.5, -72.5, 42.5),   // nine tiles and more
             BoxAirspace(2, -75.9, 40.1, -75.1, 40.9),   // in a tile of the walk, off the area
             BoxAirspace(3, -73.9, 40.1, -73.1, 40.9)});
  AirspaceFinder finder(files.set);
  std::vector<int> ids;
  // Airspace 2 ends at -75.1, just outside the area's west edge at -75, but lies in tile -76,
  // which the walk visits.
  for (const AirspaceRecord& a : finder.FindRecords({-75, -73, 40, 42})) ids.push_back(a.id);
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(ids, (std::vector<int>{1, 3}));
}

TEST(AirspaceFinder, AcrossThe180DegreeMeridian) {
  // West greater than east marks a box across the 180 degree meridian: this one runs from 179.5
  // through 180 to -179.5.
  AirspaceInput pacific = BoxAirspace(9, 179.5, -17, -179.5, -16);
  pacific.parts = {Part({{-17, 179.5}, {-16, 179.5}, {-16, -179.5}, {-17, -179.5}})};
  AirspaceFiles files;
  files.Add({pacific, BoxAirspace(10, 170, -17, 171, -16)});
  AirspaceFinder finder(files.set);
  for (AreaBox area : {AreaBox{179, -179, -17.5, -15.5}, AreaBox{-179.9, -179, -17, -16},
                       AreaBox{179.2, 179.8, -17, -16}}) {
    // The three areas cross the meridian, lie east of it and lie west of it. With tolerance 0 the
    // four stored points come back unthinned.
    std::vector<AirspaceOutline> found = finder.Find(area, 0.0);
    ASSERT_EQ(found.size(), 1u) << area.west << " " << area.east;
    EXPECT_EQ(found[0].record.id, 9);
    ASSERT_EQ(found[0].parts.size(), 1u);
    EXPECT_EQ(found[0].parts[0].size(), 4u);
  }
  EXPECT_TRUE(finder.Find({175, 178, -17, -16}, 0.0).empty());
}

TEST(OutlineThinner, KeepsEndsAndDropsCloseNeighbours) {
  EXPECT_NEAR(OutlineThinner::ToleranceFor(25, 500), 0.5 * 0.0002908882086657216, 1e-15);
  EXPECT_EQ(OutlineThinner::ToleranceFor(25, 0), 0.0);
  const double t = 1e-3;
  OutlineThinner thinner(t);
  // Latitude and longitude both closer than t to the last kept point: dropped.
  std::vector<float> run = {0.1f, 0.2f,  0.1005f, 0.2005f, 0.1009f, 0.2f,  // dropped twice
                            0.1f, 0.2015f,                                 // lon differs: kept
                            0.1002f, 0.2016f,                              // last: kept
                            0.5f};                                         // odd value ignored
  // The second and third points are both compared with the first, the last one kept: 0.0005 and
  // 0.0009 are below 0.001. The fourth differs by 0.0015 in longitude and becomes the new
  // reference.
  std::vector<GeoPoint> kept = thinner.Thin(run.data(), int(run.size()));
  ASSERT_EQ(kept.size(), 3u);
  EXPECT_FLOAT_EQ(float(kept[1].lon), 0.2015f);
  EXPECT_FLOAT_EQ(float(kept[2].lat), 0.1002f);

  // Neighbours either side of 180 degrees are close; damaged points are left out.
  const float pi = float(kPi);
  std::vector<float> wrap = {0.3f, pi - 1e-4f, 0.3f, -pi + 1e-4f, NAN, 0.1f, 0.3f, 99.f,
                             0.3f, -pi + 5e-3f};
  // The second point is 2e-4 from the first when measured across 180 degrees, so it is dropped; a
  // plain subtraction would give almost 2 pi and keep it. The NAN latitude and the longitude of 99
  // are the damaged points.
  kept = thinner.Thin(wrap.data(), int(wrap.size()));
  ASSERT_EQ(kept.size(), 2u);
  EXPECT_FLOAT_EQ(float(kept[1].lon), -pi + 5e-3f);
  EXPECT_TRUE(thinner.Thin(nullptr, 0).empty());
}

}  // namespace
}  // namespace kestra
