/*
 * Checks the placement of text labels on a map page through properties of the result rather than
 * exact positions. A test builds label requests with an anchor, a size and a list of candidate
 * boxes, opens a page with its size and range, optionally reserves areas, and asks the placer for
 * the labels that fit. Results refer to requests by index, so they can only be read against the
 * vector that was passed in, in the order it had then. The placer carries placements over from one
 * page to the next, which is why some tests reuse one placer and others need a fresh one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "display/map/labels/LabelCandidates.h"
#include "display/map/labels/LabelPlacer.h"

namespace kestra {
namespace {

// Boxes are half-open: one ending at x = 30 and one starting at x = 30 share no pixel and do not
// overlap.
bool Overlap(const PixelRect& a, const PixelRect& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// The candidates are computed from the 30 by 14 size set here, so a caller that changes the width
// afterwards must rebuild them too.
LabelRequest Navaid(std::string id, LabelKind kind, IntPoint at, LabelCorner corner = LabelCorner::kUpperRight) {
  LabelRequest r;
  r.id = std::move(id);
  r.kind = kind;
  r.anchor = at;
  r.width = 30;
  r.height = 14;
  r.candidates = AroundSymbol(corner, r.width, r.height, 5);
  return r;
}

// Sorting makes two results comparable even when their requests were given in different orders.
std::vector<std::string> Ids(const std::vector<LabelRequest>& requests, const std::vector<PlacedLabel>& placed) {
  std::vector<std::string> ids;
  for (const PlacedLabel& p : placed) ids.push_back(requests[p.request].id);
  std::sort(ids.begin(), ids.end());
  return ids;
}

TEST(LabelPlacer, WhatThePilotNeedsFirstWinsTheOnlyPlace) {
  // Five labels that all want the same single box: the kinds decide, not the input order.
  const std::vector<LabelKind> kinds = {LabelKind::kSpotHeight, LabelKind::kPlace, LabelKind::kAirport,
                                        LabelKind::kVor,        LabelKind::kToweredAirport, LabelKind::kPlanWaypoint};
  // The kinds are listed weakest first, and each round adds the next one, which must then beat
  // those before it.
  for (size_t winner = 0; winner < kinds.size(); ++winner) {
    std::vector<LabelRequest> requests;
    for (size_t k = 0; k <= winner; ++k) {
      LabelRequest r = Navaid("id" + std::to_string(k), kinds[k], {100, 100});
      r.candidates = {{0, 0}};
      requests.push_back(r);
    }
    std::reverse(requests.begin(), requests.end());
    LabelPlacer placer;
    placer.BeginPage(400, 300, 65);
    auto placed = placer.Place(requests);
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_EQ(requests[placed[0].request].kind, kinds[winner]);
  }
}

TEST(LabelPlacer, ALabelMovesRoundItsSymbolBeforeItIsLeftOut) {
  // BDR the VOR on BDR the airport, "Bridgeport" on both: three labels, three places.
  std::vector<LabelRequest> requests = {Navaid("a.BDR", LabelKind::kToweredAirport, {200, 150}),
                                        Navaid("v.BDR", LabelKind::kVor, {200, 150}, LabelCorner::kUpperRight),
                                        Navaid("place:Bridgeport", LabelKind::kPlace, {202, 151})};
  requests[2].width = 70;
  requests[2].candidates = AroundPoint(70, 14);
  LabelPlacer placer;
  placer.BeginPage(400, 300, 65);
  // The box covers pixels 196 to 204 and 146 to 154, nine each way, centred on the anchor at (200,
  // 150).
  placer.KeepClear({196, 146, 205, 155});  // the symbols themselves
  auto placed = placer.Place(requests);
  ASSERT_EQ(placed.size(), 3u);
  EXPECT_EQ(placed[0].candidate, 0) << "the airport keeps its own corner";
  EXPECT_NE(placed[1].candidate, 0) << "the VOR takes the next free corner";
  for (size_t i = 0; i < placed.size(); ++i) {
    EXPECT_FALSE(Overlap(placed[i].box, {196, 146, 205, 155}));
    for (size_t j = i + 1; j < placed.size(); ++j) EXPECT_FALSE(Overlap(placed[i].box, placed[j].box));
  }
}

// A crowded page: many labels of every kind, some near the edges, some on top of each other.
std::vector<LabelRequest> Crowd(int count, unsigned seed, int width, int height) {
  // The seed fixes the generator's sequence, but the standard leaves the distribution's mapping
  // open, so another standard library may produce a different crowd. Checks on it should therefore
  // tolerate variation.
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> x(-20, width + 20), y(-20, height + 20), w(10, 90), kind(0, 12);
  std::vector<LabelRequest> requests;
  for (int i = 0; i < count; ++i) {
    // One draw after the other: the order of a call's arguments is the compiler's.
    const LabelKind k = static_cast<LabelKind>(kind(rng));
    const int ax = x(rng);
    const int ay = y(rng);
    LabelRequest r = Navaid("n" + std::to_string(i), k, {ax, ay});
    r.width = w(rng);
    // The width must be drawn before this line, which depends on it. Request 3 is placed around a
    // point, request 5 around a symbol starting from corner 5 % 4 = 1.
    r.candidates = i % 3 ? AroundSymbol(static_cast<LabelCorner>(i % 4), r.width, r.height, 5) : AroundPoint(r.width, 14);
    requests.push_back(r);
  }
  return requests;
}

TEST(LabelPlacer, NoTwoLabelsOverlapNorLeaveThePageNorCoverWhatIsKeptClear) {
  for (int range : {5, 25, 65, 100}) {
    SCOPED_TRACE(range);
    const std::vector<LabelRequest> requests = Crowd(600, static_cast<unsigned>(range), 1280, 800);
    const PixelRect scale{1180, 770, 1280, 800}, aircraft{620, 380, 660, 420};
    LabelPlacer placer;
    placer.BeginPage(1280, 800, range);
    placer.KeepClear(scale);
    placer.KeepClear(aircraft);
    auto placed = placer.Place(requests);
    // Without this lower bound the loops below would pass on an empty result.
    EXPECT_GT(placed.size(), 30u);
    for (size_t i = 0; i < placed.size(); ++i) {
      const PixelRect& b = placed[i].box;
      EXPECT_TRUE(b.left >= 0 && b.top >= 0 && b.right <= 1280 && b.bottom <= 800);
      EXPECT_FALSE(Overlap(b, scale) || Overlap(b, aircraft));
      // An unchanged width shows that a label near the edge was not clipped to fit the page.
      EXPECT_EQ(b.Width(), requests[placed[i].request].width);
      for (size_t j = i + 1; j < placed.size(); ++j) ASSERT_FALSE(Overlap(b, placed[j].box)) << i << " " << j;
    }
  }
}

TEST(LabelPlacer, TheOrderOfCollectionDoesNotMatter) {
  std::vector<LabelRequest> requests = Crowd(300, 3, 800, 600);
  // Two placers are needed, since a reused one would favour the places it chose for the first
  // order.
  LabelPlacer a, b;
  a.BeginPage(800, 600, 25);
  b.BeginPage(800, 600, 25);
  auto first = Ids(requests, a.Place(requests));
  std::shuffle(requests.begin(), requests.end(), std::mt19937(9));
  EXPECT_EQ(Ids(requests, b.Place(requests)), first);
}

TEST(LabelPlacer, FewerLabelsPerScreenAreaAtLongerRanges) {
  // Forty airports in one corner of the page, and two plan waypoints among them.
  std::vector<LabelRequest> requests;
  // Columns are 20 px apart but labels are 30 px wide, so neighbours compete for room at any
  // range. The last airport, 39, lands at (160, 140).
  for (int i = 0; i < 40; ++i)
    requests.push_back(Navaid("a.A" + std::to_string(i), LabelKind::kAirport, {20 + (i % 8) * 20, 20 + (i / 8) * 30}));
  requests[5].kind = LabelKind::kPlanWaypoint;
  requests[17].kind = LabelKind::kActiveWaypoint;
  // Any start value of at least 40, the number of requests, lets the first range pass the
  // comparison.
  size_t last = 1000;
  for (int range : {8, 25, 65, 100, 250}) {
    LabelPlacer placer;
    placer.BeginPage(1280, 800, range);
    auto placed = placer.Place(requests);
    EXPECT_LE(placed.size(), last) << range;
    last = placed.size();
    const auto ids = Ids(requests, placed);
    EXPECT_TRUE(std::count(ids.begin(), ids.end(), "a.A5") && std::count(ids.begin(), ids.end(), "a.A17"))
        << "the plan is shown at every range";
  }
  EXPECT_LT(last, 8u);
}

TEST(LabelPlacer, LabelsKeepTheirPlacesFromOnePageToTheNext) {
  std::vector<LabelRequest> requests = Crowd(400, 5, 1024, 600);
  LabelPlacer placer;
  placer.BeginPage(1024, 600, 40);
  auto before = placer.Place(requests);
  // The aircraft moves: everything shifts by a few pixels, tick after tick.
  for (int tick = 1; tick <= 6; ++tick) {
    for (LabelRequest& r : requests) r.anchor.x -= 2, r.anchor.y += 1;
    placer.BeginPage(1024, 600, 40);
    auto after = placer.Place(requests);
    size_t kept = 0, same = 0;
    for (const PlacedLabel& p : after) {
      // Matching by index works because the requests are moved but never reordered between ticks.
      auto it = std::find_if(before.begin(), before.end(), [&](const PlacedLabel& b) { return b.request == p.request; });
      if (it == before.end()) continue;
      ++kept;
      // The candidate is an index into the request's own list, so it stays equal when the label
      // moves along with its anchor.
      same += it->candidate == p.candidate;
    }
    // Labels leave at the page's edge and where the moving page brings a label of a higher
    // priority: a few in a hundred at most.
    EXPECT_GE(kept * 100, before.size() * 95) << tick;
    // In whole numbers this asks for 98 percent: of 150 labels kept, at least 147 must hold their
    // candidate.
    EXPECT_GE(same * 50, kept * 49) << "a label that stays keeps its side but where another takes it";
    // Each tick is measured against the one before it, not against the first page, so small losses
    // may add up.
    before = after;
  }
}

TEST(LabelPlacer, AShownLabelIsNotPushedOutByANewcomerOfItsRank) {
  LabelRequest shown = Navaid("a.ZZZ", LabelKind::kAirport, {100, 100});
  shown.candidates = {{0, 0}};
  LabelRequest newcomer = Navaid("a.AAA", LabelKind::kAirport, {100, 100});
  newcomer.candidates = {{0, 0}};
  LabelPlacer placer;
  placer.BeginPage(300, 300, 25);
  ASSERT_EQ(placer.Place({shown}).size(), 1u);
  placer.BeginPage(300, 300, 25);
  // The shown label moves from index 0 to index 1 here, so its earlier place cannot be recognised
  // by index. The newcomer also comes first in the input, which must not help it.
  std::vector<LabelRequest> both = {newcomer, shown};
  auto placed = placer.Place(both);
  ASSERT_EQ(placed.size(), 1u);
  EXPECT_EQ(both[placed[0].request].id, "a.ZZZ") << "AAA would win on a fresh page";
}

TEST(LabelPlacer, EmptyPagesAndEmptyLabelsPlaceNothing) {
  LabelPlacer placer;
  placer.BeginPage(0, 0, 25);
  EXPECT_TRUE(placer.Place(Crowd(10, 1, 100, 100)).empty());
  placer.BeginPage(200, 200, 25);
  LabelRequest blank = Navaid("x", LabelKind::kPlace, {50, 50});
  // This label still has candidates and the next one still has a size, so each is rejected for a
  // single reason.
  blank.width = 0;
  LabelRequest nowhere = Navaid("y", LabelKind::kPlace, {50, 50});
  nowhere.candidates.clear();
  EXPECT_TRUE(placer.Place({blank, nowhere}).empty());
}

}  // namespace
}  // namespace kestra
