/*
 * Queues label requests with their callbacks, then passes them to the placer in one call, paints
 * what it placed and reports back.
 */
#include "display/map/MapPageLabels.h"

namespace kestra {

void MapPageLabels::Add(LabelRequest request, std::string text, Painter painter, Placed placed) {
  // Both lists grow in step, so the request index in a PlacedLabel also finds its entry.
  requests_.push_back(std::move(request));
  entries_.push_back({std::move(text), std::move(painter), std::move(placed)});
}

void MapPageLabels::PlaceAndDraw(LabelPlacer& placer, QPainter& painter, int pageWidth, int pageHeight,
                                 int rangeNm) {
  placer.BeginPage(pageWidth, pageHeight, rangeNm);
  for (const PixelRect& box : keepClear_) placer.KeepClear(box);
  const std::vector<PlacedLabel> placed = placer.Place(requests_);
  // Stays null for labels left out; the others point into the local `placed`, so a callback must
  // copy a box to keep it.
  std::vector<const PixelRect*> where(entries_.size(), nullptr);
  drawn_.clear();
  drawn_.reserve(placed.size());
  for (const PlacedLabel& p : placed) {
    where[p.request] = &p.box;
    Entry& e = entries_[p.request];
    if (e.painter) e.painter(painter, QPoint(p.box.left, p.box.top));
    drawn_.push_back({e.text, requests_[p.request].kind, p.box});
  }
  for (size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i].placed) entries_[i].placed(where[i]);
}

}  // namespace kestra
