/*
 * Joins the traffic layout, the painter and the chime for the view. Drawing on a map lays the
 * targets out with the painter's own text measures, then paints that layout and keeps it. The
 * chime runs from the tick alone, so repainting never sounds it, and the banner is only laid out
 * here, for the caller to draw.
 */
#include "display/overlays/traffic/qt/TrafficDisplay.h"

#include "traffic/TrafficTexts.h"

namespace kestra {

TrafficDisplay::TrafficDisplay(const DisplayFonts& fonts, std::unique_ptr<AlertSound> sound)
    : painter_(fonts), sound_(std::move(sound)) {}

void TrafficDisplay::Tick(const TrafficPicture& picture, kestra::Tick now) {
  if (!chime_.Update(picture.alert, now)) return;
  // Counted even when there is no sound to play.
  ++chimes_;
  if (sound_) sound_->Play();
}

const TrafficLayout& TrafficDisplay::DrawOnMap(QPainter& p, const TrafficPicture& picture, const TrafficMapView& view,
                                               const std::vector<PixelRect>& covered) {
  // A new space for each paint, so boxes of the last frame block nothing. The covered boxes go in
  // first; they keep tags away, not symbols or rings.
  OwnTagSpace space;
  for (const PixelRect& box : covered) space.Reserve(box);
  layout_ = LayOutTraffic(picture, view, painter_.Measure(), space);
  painter_.Draw(p, layout_);
  // The reference is to the member, which the next call overwrites.
  return layout_;
}

std::optional<TrafficBanner> TrafficDisplay::Banner(const TrafficPicture& picture, DistanceUnit unit, int pageWidth,
                                                   int top, int dotsPerInch) const {
  if (!picture.alert) return std::nullopt;
  return LayOutTrafficBanner(TrafficAlertDetail(*picture.alert, unit), pageWidth / 2, top, pageWidth,
                             painter_.BannerMeasures(), dotsPerInch);
}

}  // namespace kestra
