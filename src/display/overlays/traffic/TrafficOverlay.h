#pragma once
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "core/TrigTable.h"
#include "display/common/PixelShapes.h"
#include "traffic/TrafficPicture.h"
#include "traffic/TrafficTexts.h"

namespace kestra {

// How a map page shows the ground this paint: where the aircraft sits, the scale, and the true
// direction that points up the page (the track on the track-up pages, 0 on North-Up).
struct TrafficMapView {
  IntPoint aircraft;
  double pixelsPerNm = 0;
  double upTrueDeg = 0;
  int rangeNm = 0;
  int dotsPerInch = 96;
  PixelRect page;
  GeoPoint ownPosition;
};

// The room that the traffic's tags share with the map's other labels. Reserve marks what no
// tag may cover (the aircraft, the traffic symbols); Claim takes a box for a tag when it is
// free. The map's label placement can stand behind it, so that traffic tags and map labels
// avoid one another. The default knows the traffic's own boxes only.
class TagSpace {
 public:
  virtual ~TagSpace() = default;
  virtual void Reserve(const PixelRect& box) = 0;
  virtual bool Claim(const PixelRect& box) = 0;
};

class OwnTagSpace final : public TagSpace {
 public:
  void Reserve(const PixelRect& box) override { claimed_.push_back(box); }
  bool Claim(const PixelRect& box) override;
  const std::vector<PixelRect>& Claimed() const { return claimed_; }

 private:
  std::vector<PixelRect> claimed_;
};

// A target drawn as a symbol: an arrowhead turned to its track, or a diamond without a track.
struct TrafficSymbol {
  TrafficId id;
  IntPoint centre;
  std::array<IntPoint, 4> outline;  // the tip first for an arrowhead
  bool arrow = false;
  TrafficThreat threat = TrafficThreat::kOther;
  bool fading = false;
  int radius = 0;  // half the symbol's size, for its tag and for taps
};

// A target without a bearing: a ring at its distance around the aircraft.
struct TrafficRing {
  TrafficId id;
  IntPoint centre;
  int radius = 0;
  TrafficThreat threat = TrafficThreat::kOther;
  bool fading = false;
};

// The tag beside a symbol (or on a ring): the relative altitude with the trend arrow, and the
// name at short ranges.
struct TrafficTag {
  TrafficId id;
  std::string altitude;  // "+05"; empty when unknown
  VerticalTrend trend = VerticalTrend::kLevel;
  std::string name;      // empty beyond the short ranges
  PixelRect box;         // the whole tag; the altitude line first, the name below
  TrafficThreat threat = TrafficThreat::kOther;
  bool fading = false;
};

struct TrafficLayout {
  std::vector<TrafficRing> rings;
  std::vector<TrafficSymbol> symbols;
  std::vector<TrafficTag> tags;
};

// How big the tag texts are in the tag font.
struct TagMeasure {
  std::function<int(const std::string&)> textWidth;
  int lineHeight = 0;
};

// The largest range whose tags carry the call sign.
inline constexpr int kNamedTrafficRangeNm = 8;

// Where a position lies on the page.
IntPoint TrafficPagePoint(const TrafficMapView& view, const GeoPoint& position);

// The targets of the picture on a map page: each placed target inside the page a symbol,
// each target without a bearing a ring, and a tag for each where one fits clear of the symbols,
// the aircraft and the tags before it (alerts first, then the nearest). A tag that cannot fit
// with its name is tried without it, and left out when it still does not fit; the symbol stays.
TrafficLayout LayOutTraffic(const TrafficPicture& picture, const TrafficMapView& view, const TagMeasure& measure,
                            TagSpace& space);

}  // namespace kestra
