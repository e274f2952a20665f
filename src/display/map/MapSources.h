#pragma once
#include <atomic>
#include <memory>

#include "display/map/MapDocument.h"
#include "display/common/ColorTable.h"
#include "display/common/DisplayFonts.h"
#include "navdb/NavDatabase.h"
#include "navdb/airspace/AirspaceFinder.h"
#include "platform/Clock.h"
#include "terrain/BaseMapSet.h"

namespace kestra {

class LabelPictureCache;
class LabelPlacer;
class WorkerPool;

// What the map engine builds its frames from. Everything but the document and the colours
// may be absent: a frame then simply lacks that layer. All of it outlives the engine.
struct MapSources {
  MapDocument* document = nullptr;
  const ColorTable* colours = nullptr;
  BaseMapSet* baseMap = nullptr;
  NavDatabase* database = nullptr;
  const AirspaceOutlineSource* airspace = nullptr;
  const TickClock* clock = nullptr;  // null: the process clock
  FontDescription normalFont{"Arial Narrow", 18, 700};
  FontDescription statusFont{"Arial Narrow", 16, 700};
  // Spot heights in metres ("AltUnit" 1) rather than feet; read as each frame is built, so a
  // changed unit shows with the next frame. Null: feet.
  const std::atomic<bool>* metres = nullptr;
  // Navaid label pictures shared by the frames (the engine makes one when none is given).
  std::shared_ptr<LabelPictureCache> labelPictures;
  // The placement of the pages' labels, which remembers the last page so that labels keep
  // their places from one frame to the next (the engine makes one when none is given). Used
  // by page renderings only, on the user-interface thread.
  std::shared_ptr<LabelPlacer> labelPlacer;
  // Threads that share out the drawing of frames and pages (the engine makes a pool over the
  // process's cores when none is given); null: everything on the calling thread.
  std::shared_ptr<WorkerPool> workers;
};

}  // namespace kestra
