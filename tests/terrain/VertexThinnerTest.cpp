/*
 * Checks which vertices a VertexThinner keeps, which features it rejects, and what a ThinningSink
 * then passes on. Most cases go through ThinDeg, which turns degrees into float radians, thins
 * them and turns the result back into degrees. Survivors matches that result with the input by
 * position, so expectations can be written as lists of input indexes. The last two tests call
 * RegionCode and the sink directly, without these helpers.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/Geodesy.h"
#include "terrain/MapFixtures.h"
#include "terrain/ThinningSink.h"
#include "terrain/VertexThinner.h"

namespace kestra {
namespace {

struct Pt {
  double lon;
  double lat;
};

// Thins degree vertices inside a region of -5..5 (or `region`) against the frame 0..1 x 0..1.
struct Thinned {
  bool kept;
  std::vector<Pt> out;
};

// The region is given as west, east, south, north. The default edges lie far from the test
// vertices, so the rule for region edges comes into play only where a case passes a region of its
// own.
Thinned ThinDeg(const std::vector<Pt>& in, int detail, MapArea region = {-5, 5, -5, 5}) {
  std::vector<float> values;
  for (const Pt& p : in) {
    values.push_back(static_cast<float>(p.lon * kRadPerDeg));
    values.push_back(static_cast<float>(p.lat * kRadPerDeg));
  }
  MapFeature f;
  // An edge becomes a float before the multiplication, a vertex after it. The edge test uses 0.25
  // and 0.5 degrees, which a float holds exactly, so this order makes no difference there.
  f.regionWest = static_cast<float>(region.west) * kRadPerDeg;
  f.regionEast = static_cast<float>(region.east) * kRadPerDeg;
  f.regionSouth = static_cast<float>(region.south) * kRadPerDeg;
  f.regionNorth = static_cast<float>(region.north) * kRadPerDeg;
  f.values = values;
  VertexThinner thinner({0, 1, 0, 1});
  std::vector<float> out;
  Thinned run{thinner.Thin(f, detail, out), {}};
  // Each step takes a longitude and the latitude behind it; the bound i + 1 keeps a lone last
  // value from being read as a pair.
  for (size_t i = 0; i + 1 < out.size(); i += 2) run.out.push_back({out[i] * kDegPerRad, out[i + 1] * kDegPerRad});
  return run;
}

// Vertices stand 0.1 degrees apart from 0.05, so nine of them end at 0.85, still inside the frame.
// With none outside, only the detail decides what is dropped.
std::vector<Pt> Line(int n, double lat = 0.5) {
  std::vector<Pt> v;
  for (int i = 0; i < n; ++i) v.push_back({0.05 + i * 0.1, lat});
  return v;
}

// Which input vertices survived, by their longitude.
std::vector<int> Survivors(const Thinned& run, const std::vector<Pt>& in) {
  std::vector<int> idx;
  for (const Pt& p : run.out) {
    for (size_t i = 0; i < in.size(); ++i) {
      // The tolerance takes up the rounding of the trip through float radians. The first match
      // wins, so the closing vertex of a ring is reported as index 0.
      if (std::fabs(in[i].lon - p.lon) < 1e-6 && std::fabs(in[i].lat - p.lat) < 1e-6) {
        idx.push_back(static_cast<int>(i));
        break;
      }
    }
  }
  return idx;
}

TEST(VertexThinner, DetailDropsVerticesBetweenKeptOnes) {
  struct Case {
    const char* name;
    int vertices;
    // The number of vertices dropped between two kept ones: with 2, nine vertices keep 0, 3 and 6,
    // and 8 stays as the last.
    int detail;
    std::vector<int> kept;
  } cases[] = {
      {"no thinning", 6, 0, {0, 1, 2, 3, 4, 5}},
      {"every second", 9, 1, {0, 2, 4, 6, 8}},
      {"every third, last always", 9, 2, {0, 3, 6, 8}},
      {"fewer than 5 vertices are never thinned", 4, 3, {0, 1, 2, 3}},
      {"5 vertices are", 5, 3, {0, 4}},
  };
  for (const Case& c : cases) {
    std::vector<Pt> in = Line(c.vertices);
    Thinned run = ThinDeg(in, c.detail);
    EXPECT_TRUE(run.kept) << c.name;
    EXPECT_EQ(Survivors(run, in), c.kept) << c.name;
  }
}

TEST(VertexThinner, ClosedRingsCountTheirCornersOnce) {
  // A closed box is four corners and the first one again: never thinned, or it would lose two.
  const std::vector<Pt> box = {{0.2, 0.2}, {0.8, 0.2}, {0.8, 0.8}, {0.2, 0.8}, {0.2, 0.2}};
  for (int detail : {1, 3, 10})
    EXPECT_EQ(Survivors(ThinDeg(box, detail), box), (std::vector<int>{0, 1, 2, 3, 0})) << detail;
  // Five corners are thinned as usual.
  const std::vector<Pt> pentagon = {{0.2, 0.2}, {0.8, 0.2}, {0.9, 0.5}, {0.5, 0.9}, {0.1, 0.5}, {0.2, 0.2}};
  // Six vertices go in. 1 and 3 are dropped, and the closing vertex 5 shows up as 0 because it
  // shares the first one's position.
  EXPECT_EQ(Survivors(ThinDeg(pentagon, 1), pentagon), (std::vector<int>{0, 2, 4, 0}));
}

TEST(VertexThinner, RegionEdgeVerticesAreAlwaysKeptAndRestartTheCount) {
  std::vector<Pt> in = Line(9);
  // Vertex 2 lies on the west edge of its file's region.
  Thinned run = ThinDeg(in, 2, {in[2].lon, 5, -5, 5});
  // Vertex 2 stays for the edge and the count starts anew: 3 and 4 go, 5 stays, 6 and 7 go, 8 is
  // last. Without the restart 3 and 6 would have stayed instead of 5.
  EXPECT_EQ(Survivors(run, in), (std::vector<int>{0, 2, 5, 8}));
  // ... and vertex 4 on the north edge.
  run = ThinDeg(in, 2, {-5, 5, -5, in[4].lat});
  EXPECT_EQ(Survivors(run, in).size(), in.size()) << "all of the line lies on that edge";
}

TEST(VertexThinner, RunsOutsideKeepTheirFirstAndLastVertex) {
  const std::vector<Pt> in = {{0.5, 0.5}, {-0.2, 0.5}, {-0.3, 0.6}, {-0.4, 0.7}, {0.5, 0.8},
                              {1.5, 0.5}, {1.6, 1.5}, {0.5, 0.2}};
  // Detail 0 turns ordinary thinning off, so whatever is missing was dropped for lying outside.
  Thinned run = ThinDeg(in, 0);
  ASSERT_TRUE(run.kept);
  // 1-3 are left of the frame: 2 is dropped. 5 is right, 6 above-right: another region.
  EXPECT_EQ(Survivors(run, in), (std::vector<int>{0, 1, 3, 4, 5, 6, 7}));

  const std::vector<Pt> tail = {{0.5, 0.5}, {1.2, 0.5}, {1.3, 0.5}, {1.4, 0.6}};
  EXPECT_EQ(Survivors(ThinDeg(tail, 0), tail), (std::vector<int>{0, 1, 3})) << "the last vertex always stays";
}

TEST(VertexThinner, FeaturesWhollyBeyondOneSideAreRejected) {
  struct Case {
    const char* name;
    std::vector<Pt> in;
    // False needs one side that all vertices lie beyond. "all left" also has vertices above and
    // below, yet all share the left; the box around the frame shares no side, and its outline
    // could still matter to the frame.
    bool kept;
  } cases[] = {
      {"all left", {{-0.5, 0.2}, {-0.2, 2.0}, {-0.4, -1.0}}, false},
      {"all above", {{-0.5, 1.2}, {0.5, 1.5}, {2.0, 1.1}}, false},
      {"all below", {{0.5, -0.2}, {0.6, -0.3}}, false},
      {"all right", {{1.5, 0.5}, {1.2, 0.1}}, false},
      {"around the frame, no vertex inside", {{-0.5, -0.5}, {1.5, -0.5}, {1.5, 1.5}, {-0.5, 1.5}}, true},
      {"one vertex inside", {{-0.5, 0.5}, {0.5, 0.5}}, true},
  };
  for (const Case& c : cases) EXPECT_EQ(ThinDeg(c.in, 0).kept, c.kept) << c.name;
}

TEST(VertexThinner, FramesAcrossTheMeridian) {
  // West is greater than east here: the frame runs two degrees eastward from 179 over the meridian
  // to -179.
  VertexThinner thinner({179, -179, 0, 1});
  EXPECT_EQ(thinner.RegionCode(179.5 * kRadPerDeg, 0.5 * kRadPerDeg), 0);
  EXPECT_EQ(thinner.RegionCode(-179.5 * kRadPerDeg, 0.5 * kRadPerDeg), 0);
  EXPECT_EQ(thinner.RegionCode(178 * kRadPerDeg, 0.5 * kRadPerDeg), 1);
  // One degree past the east edge gives 2 and a latitude above the north edge adds 8; a corner
  // region carries both bits.
  EXPECT_EQ(thinner.RegionCode(-178 * kRadPerDeg, 1.5 * kRadPerDeg), 2 | 8);
}

TEST(VertexThinner, SinkPassesOnKeptVerticesOnly) {
  test::RecordingSink out;
  ThinningSink sink({0, 1, 0, 1}, 1, out);
  std::vector<float> inside, outside;
  for (int i = 0; i < 9; ++i) {
    inside.insert(inside.end(), {static_cast<float>((0.05 + i * 0.1) * kRadPerDeg), static_cast<float>(0.5 * kRadPerDeg)});
    outside.insert(outside.end(), {static_cast<float>((2 + i * 0.1) * kRadPerDeg), static_cast<float>(0.5 * kRadPerDeg)});
  }
  MapFeature f;
  // These are radians, about 57 degrees either way, so no vertex touches a region edge.
  f.regionWest = -1;
  f.regionEast = 1;
  f.regionSouth = -1;
  f.regionNorth = 1;
  f.values = inside;
  sink.OnFeature(f);
  f.values = outside;
  sink.OnFeature(f);
  ASSERT_EQ(out.parts.size(), 1u);
  // Detail 1 keeps vertices 0, 2, 4, 6 and 8 of the nine, at two floats each. The second feature
  // lies wholly to the right and adds no part.
  EXPECT_EQ(out.parts[0].values.size(), 10u);
  EXPECT_EQ(sink.Rejected(), 1);
}

}  // namespace
}  // namespace kestra
