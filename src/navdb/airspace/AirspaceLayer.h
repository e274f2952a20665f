#pragma once
#include <array>
#include <atomic>
#include <string>
#include <vector>

#include "navdb/AirspaceRecord.h"
#include "navdb/AreaBox.h"
#include "navdb/airspace/AirspaceDrawing.h"
#include "navdb/airspace/AirspaceProjection.h"

namespace kestra {

class AirspaceAltitudeFilter;
class AirspaceOutlineSource;
class BinaryDatabaseSet;

// The airspace layer of one map frame: built once on the engine's render thread with the
// frame, then turned into strokes and labels for each page rendering and asked for label
// taps, both on the user-interface thread.
class AirspaceLayer {
 public:
  // Nothing is built from this range on: the outlines would only clutter the map.
  static constexpr int kMaxRangeNm = 250;
  // Labels need at least this many page pixels per nautical mile of range.
  static constexpr int kLabelPixelsPerNm = 5;
  // The label sits at this visible outline point (counted from 1), or the last visible one.
  static constexpr int kLabelPoint = 11;

  struct Frame {
    AreaBox area;         // the visible area, degrees
    int rangeNm = 0;
    int pageWidth = 0;    // pixels
  };
  struct Page {
    int width = 0;
    int height = 0;
    int rangeNm = 0;
    bool withoutBaseMap = false;
  };

  // Finds the airspaces whose boxes overlap the frame's area and keeps their thinned
  // outlines in frame pixels. A set `cancel` (the frame no longer needed) ends the outline
  // loading.
  void Build(const AirspaceOutlineSource& source, const AirspaceProjection& projection, const Frame& frame,
             const std::atomic<bool>* cancel = nullptr);
  // The same from the navigation data's files.
  void Build(BinaryDatabaseSet& set, const AirspaceProjection& projection, const Frame& frame,
             const std::atomic<bool>* cancel = nullptr);

  // The strokes and labels of this page rendering, without the items outside the page or
  // hidden by the altitude filter; places the label boxes for HitLabel.
  AirspaceDrawing Draw(const AirspaceProjection& projection, const Page& page,
                       const AirspaceAltitudeFilter& filter, const LabelMetrics& metrics);

  // Where the page put the label of `item` after Draw: its box, or an unplaced box when the
  // page left it out for a label that matters more.
  void MoveLabel(size_t item, const PageRect& box) {
    if (item < items_.size()) items_[item].label = box;
  }

  // The information text of the first item whose label box holds the point; empty when no
  // label is there. The view shows it titled "Bdry/SUA Info".
  std::string HitLabel(int x, int y) const;

  size_t Count() const { return items_.size(); }
  const AirspaceRecord& Record(size_t index) const { return items_[index].record; }
  const std::vector<std::vector<IntPoint>>& FrameParts(size_t index) const {
    return items_[index].parts;
  }

 private:
  struct Item {
    AirspaceRecord record;
    std::array<IntPoint, 4> boxCorners;  // frame pixels
    std::vector<std::vector<IntPoint>> parts;
    std::string labelText;
    PageRect label;
  };
  std::vector<Item> items_;
};

// The title of the information box of a tapped airspace label.
inline constexpr const char* kAirspaceInfoTitle = "Bdry/SUA Info";

}  // namespace kestra
