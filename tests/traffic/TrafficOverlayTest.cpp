/*
 * Checks the traffic drawing as plain numbers, without a screen. LayOutTraffic turns a picture and
 * a map view into symbols, rings and tags, LayOutTrafficBanner places the alert's text, and
 * TrafficAlertChime decides when to sound. Text sizes come from small lambdas, so the expected
 * pixels don't depend on a font. Tags claim their room in a TagSpace that remembers what is taken,
 * which is why each layout gets a new one; the chime also keeps state, so its steps must run in
 * order.
 */
#include "display/overlays/traffic/TrafficOverlay.h"

#include "display/overlays/traffic/TrafficAlertBanner.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kestra {
namespace {

constexpr double kNm = 1.0 / kNmPerRad;
const GeoPoint kOwn(41.067 * kRadPerDeg, -73.708 * kRadPerDeg);

// A 1000 x 700 page with the aircraft low in the middle, 40 px to the mile (range 10 nm).
TrafficMapView View(double upTrueDeg = 0, int rangeNm = 8) {
  TrafficMapView v;
  v.aircraft = {500, 400};
  v.pixelsPerNm = 40;
  // The true direction that points up the page: 0 is north up, 45 turns north-east to the top.
  v.upTrueDeg = upTrueDeg;
  // Independent of pixelsPerNm, so a test can change the range without moving a symbol.
  v.rangeNm = rangeNm;
  v.dotsPerInch = 96;
  v.page = {0, 0, 1000, 700};
  v.ownPosition = kOwn;
  return v;
}

// Seven pixels per character, lines of 14.
TagMeasure Measure() {
  return {[](const std::string& s) { return static_cast<int>(s.size()) * 7; }, 14};
}

// A placed target `northNm` and `eastNm` from the ownship.
TrafficTarget At(uint32_t address, double northNm, double eastNm, int relativeFt = 500) {
  TrafficTarget t;
  t.id = {TrafficId::Space::kIcao, address};
  t.placed = true;
  // Meridians draw together towards the poles: at 41 degrees the cosine is about 0.75, so a mile
  // east takes some 1.33 minutes of longitude.
  t.position = GeoPoint(kOwn.lat + northNm * kNm, kOwn.lon + eastNm * kNm / std::cos(kOwn.lat));
  t.distanceNm = std::hypot(northNm, eastNm);
  t.relativeAltitudeFt = relativeFt;
  t.trackTrueDeg = 90;
  t.callsign = "N825V";
  return t;
}

// Right and bottom edges lie outside a box, so boxes that merely share an edge, such as 0 to 10
// and 10 to 20, don't overlap.
bool Overlap(const PixelRect& a, const PixelRect& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

TEST(TrafficOverlay, TargetsStandWhereTheyAreOnTrackUpAndNorthUpPages) {
  TrafficPicture picture;
  picture.targets = {At(1, 2, 0)};  // 2 nm north, flying east
  OwnTagSpace space;
  TrafficLayout northUp = LayOutTraffic(picture, View(0), Measure(), space);
  ASSERT_EQ(northUp.symbols.size(), 1u);
  // 2 nm x 40 px = 80 px, and y grows downwards: 400 - 80 = 320.
  EXPECT_EQ(northUp.symbols[0].centre, (IntPoint{500, 320}));
  EXPECT_TRUE(northUp.symbols[0].arrow);
  EXPECT_EQ(northUp.symbols[0].outline[0], (IntPoint{509, 320}));  // the tip points east: right
  // Flying north-east, track up: north lies 45 degrees left of up, and the target's
  // eastbound track points 45 degrees right of up.
  OwnTagSpace space2;
  TrafficLayout trackUp = LayOutTraffic(picture, View(45), Measure(), space2);
  ASSERT_EQ(trackUp.symbols.size(), 1u);
  // 80 px at 45 degrees is 56.6 px each way, about (443, 343); the tolerance of 1 covers rounding
  // to whole pixels.
  EXPECT_NEAR(trackUp.symbols[0].centre.x, 500 - 80 * std::sin(kPi / 4), 1);
  EXPECT_NEAR(trackUp.symbols[0].centre.y, 400 - 80 * std::cos(kPi / 4), 1);
  const IntPoint tip = trackUp.symbols[0].outline[0], c = trackUp.symbols[0].centre;
  EXPECT_GT(tip.x, c.x);
  EXPECT_LT(tip.y, c.y);
}

TEST(TrafficOverlay, TagsGoAboveTargetsAboveAndBelowTargetsBelowWithTheNameOnlyAtShortRanges) {
  TrafficPicture picture;
  TrafficTarget above = At(1, 3, 0, 500), below = At(2, -3, 0, -1200);
  below.verticalSpeedFpm = -800;
  picture.targets = {above, below};
  OwnTagSpace space;
  TrafficLayout layout = LayOutTraffic(picture, View(0, 8), Measure(), space);
  ASSERT_EQ(layout.tags.size(), 2u);
  const TrafficTag& up = layout.tags[0];
  EXPECT_EQ(up.altitude, "+05");
  EXPECT_EQ(up.name, "N825V");
  EXPECT_LE(up.box.bottom, layout.symbols[0].centre.y - layout.symbols[0].radius);
  const TrafficTag& down = layout.tags[1];
  EXPECT_EQ(down.altitude, "-12");
  EXPECT_EQ(down.trend, VerticalTrend::kDescending);
  EXPECT_GE(down.box.top, layout.symbols[1].centre.y + layout.symbols[1].radius);
  // The first space still holds the boxes of the first layout, which would push these tags aside.
  OwnTagSpace far;
  layout = LayOutTraffic(picture, View(0, 15), Measure(), far);
  ASSERT_EQ(layout.tags.size(), 2u);
  EXPECT_EQ(layout.tags[0].name, "");
}

TEST(TrafficOverlay, CrowdedTagsAvoidEachOtherTheSymbolsAndTheAircraft) {
  TrafficPicture picture;
  // Rows from 12 to 34 px above the aircraft in three columns 8 px apart, while a tag reading
  // "+03" is already 21 px wide.
  for (uint32_t i = 0; i < 12; ++i) picture.targets.push_back(At(i + 1, 0.3 + 0.05 * i, 0.2 * (i % 3), 300));
  picture.targets[5].threat = TrafficThreat::kAlert;
  OwnTagSpace space;
  TrafficLayout layout = LayOutTraffic(picture, View(), Measure(), space);
  EXPECT_EQ(layout.symbols.size(), 12u);
  ASSERT_FALSE(layout.tags.empty());
  EXPECT_EQ(layout.tags[0].id.address, 6u) << "the alert's tag is placed first";
  // 24 px to every side of the aircraft's pixel; the extra 1 is there because right and bottom
  // edges are exclusive.
  const PixelRect aircraft{500 - 24, 400 - 24, 500 + 25, 400 + 25};
  for (size_t i = 0; i < layout.tags.size(); ++i) {
    EXPECT_FALSE(Overlap(layout.tags[i].box, aircraft)) << i;
    for (const TrafficSymbol& s : layout.symbols)
      EXPECT_FALSE(Overlap(layout.tags[i].box, {s.centre.x - s.radius, s.centre.y - s.radius, s.centre.x + s.radius + 1,
                                                s.centre.y + s.radius + 1}))
          << i;
    for (size_t j = i + 1; j < layout.tags.size(); ++j) EXPECT_FALSE(Overlap(layout.tags[i].box, layout.tags[j].box));
  }
  EXPECT_LT(layout.tags.size(), 12u) << "some tags find no room and are left out";
}

TEST(TrafficOverlay, RingsForTargetsWithoutBearingAndNothingOffThePage) {
  TrafficTarget ring;
  ring.id = kFlarmAlarmId;
  ring.ring = true;
  ring.distanceNm = 1.0;
  ring.relativeAltitudeFt = 200;
  ring.threat = TrafficThreat::kAlert;
  TrafficTarget tiny = ring;
  tiny.id.address = 7;
  // To scale this ring would have a radius of 0.4 px and vanish under the aircraft, so the layout
  // has to raise it to a minimum.
  tiny.distanceNm = 0.01;
  TrafficPicture picture;
  // 30 nm x 40 px puts it at y = -800.
  picture.targets = {ring, tiny, At(3, 30, 0)};  // 30 nm north: above the page
  OwnTagSpace space;
  TrafficLayout layout = LayOutTraffic(picture, View(), Measure(), space);
  ASSERT_EQ(layout.rings.size(), 2u);
  EXPECT_EQ(layout.rings[0].radius, 40);
  EXPECT_EQ(layout.rings[0].centre, (IntPoint{500, 400}));
  EXPECT_EQ(layout.rings[1].radius, 28) << "never inside the aircraft symbol";
  EXPECT_TRUE(layout.symbols.empty());
  ASSERT_FALSE(layout.tags.empty());
  EXPECT_EQ(layout.tags[0].altitude, "+02");
}

// A placement that already holds a map label where the tag would go first.
class BusySpace final : public TagSpace {
 public:
  explicit BusySpace(PixelRect busy) : busy_(busy) {}
  void Reserve(const PixelRect& box) override { own_.Reserve(box); }
  // The label is tested first, so a box refused because of it is never offered to own_ and can't
  // take up room there.
  bool Claim(const PixelRect& box) override { return !Overlap(box, busy_) && own_.Claim(box); }

 private:
  PixelRect busy_;
  OwnTagSpace own_;
};

TEST(TrafficOverlay, TheTagsTakeTheRoomTheMapsLabelsLeave) {
  TrafficPicture picture;
  picture.targets = {At(1, 2, 0, 500)};
  const PixelRect busy{450, 250, 550, 312};  // right above the symbol at (500, 320)
  BusySpace space(busy);
  TrafficLayout layout = LayOutTraffic(picture, View(), Measure(), space);
  ASSERT_EQ(layout.tags.size(), 1u);
  EXPECT_FALSE(Overlap(layout.tags[0].box, busy));
  // A tag above the symbol would end at or over its top edge. Ending lower shows that another
  // place was chosen, whichever it is.
  EXPECT_GT(layout.tags[0].box.bottom, 320 - layout.symbols[0].radius) << "not above it";
}

TEST(TrafficAlertBanner, CentredAtTheTopAndNeverWiderThanThePage) {
  BannerMeasure m{[](const std::string& s) { return static_cast<int>(s.size()) * 20; },
                  [](const std::string& s) { return static_cast<int>(s.size()) * 8; }, 30, 16};
  TrafficBanner b = LayOutTrafficBanner("2 o'clock  0.4 nm  +03", 500, 60, 1000, m, 96);
  EXPECT_EQ(b.title, "TRAFFIC");
  // 22 characters x 8 = 176 px beat the title's 7 x 20 = 140; the last 16 is the margin of both
  // sides together.
  EXPECT_EQ(b.box.Width(), 22 * 8 + 16);  // the detail is the wider line
  EXPECT_EQ(b.box.left + b.box.Width() / 2, 500);
  EXPECT_EQ(b.box.top, 60);
  EXPECT_EQ(b.box.Height(), 30 + 16 + 16);
  EXPECT_EQ(b.detailBox.top, b.titleBox.bottom);
  // The title alone would need 140 + 16 = 156 px, so the box is also cut to the page's 100.
  b = LayOutTrafficBanner("", 20, 0, 100, m, 96);  // off the page's left edge: moved in
  EXPECT_EQ(b.box.left, 0);
  EXPECT_EQ(b.box.Width(), 100);
  EXPECT_EQ(b.detailBox, PixelRect{});
}

TEST(TrafficAlertChime, SoundsAsAnAlertBeginsChangesOrRisesAndNotAgainMeanwhile) {
  TrafficAlertChime chime;
  auto alert = [](uint32_t address, int level) {
    TrafficAlert a;
    a.target.id = {TrafficId::Space::kFlarm, address};
    a.target.alarmLevel = level;
    return std::optional<TrafficAlert>(a);
  };
  // One chime runs through all steps. A rise from level 2 to 3 and a change of target sound at
  // once, even half a second after the last sound. Target 2 coming back at 3000 after a short gap
  // stays silent, but at 20000 it counts as a new alert, even at a lower level.
  struct Step {
    Tick now;
    std::optional<TrafficAlert> alert;
    bool sounds;
  } steps[] = {
      {0, std::nullopt, false},  {500, alert(1, 2), true},  {1000, alert(1, 2), false},
      {1500, alert(1, 3), true}, {2000, alert(2, 3), true}, {2500, std::nullopt, false},
      {3000, alert(2, 3), false},  // back within the quiet time
      {3500, std::nullopt, false}, {20000, alert(2, 2), true},
  };
  for (const Step& s : steps) EXPECT_EQ(chime.Update(s.alert, s.now), s.sounds) << s.now;
}

}  // namespace
}  // namespace kestra
