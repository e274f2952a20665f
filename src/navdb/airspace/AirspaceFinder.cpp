/*
 * Selects the airspace records whose bounding boxes meet an area and loads their outlines as
 * thinned point lists. The database set calls back into visitors: Collector gathers the records,
 * PartCollector the outline parts. Find runs FindRecords to its end first, then loads one outline
 * at a time and looks at cancel before each.
 */
#include "navdb/airspace/AirspaceFinder.h"

#include <set>
#include <utility>

#include "navdb/AreaVisitor.h"
#include "navdb/BinaryDatabaseSet.h"
#include "navdb/airspace/OutlineThinner.h"
#include "terrain/MapArea.h"

namespace kestra {
namespace {

// Keeps the first offer of each airspace that overlaps the area.
class Collector : public AreaVisitor {
 public:
  explicit Collector(const AreaBox& area) : area_(area) {}
  int VisitAirspace(const AirspaceRecord& airspace, void*) override {
    if (!AirspaceFinder::Overlaps(airspace, area_)) return 0;
    // File index and id together are the key, so equal ids from two files stay two airspaces.
    if (seen_.insert({airspace.fileIndex, airspace.id}).second) found.push_back(airspace);
    return 0;
  }
  std::vector<AirspaceRecord> found;

 private:
  AreaBox area_;
  std::set<std::pair<int32_t, int32_t>> seen_;
};

// Thins each outline part as it is offered and appends it to the caller's list. It keeps
// references, so the thinner and the list must outlive it.
class PartCollector : public AreaVisitor {
 public:
  PartCollector(const OutlineThinner& thinner, std::vector<std::vector<GeoPoint>>& parts)
      : thinner_(thinner), parts_(parts) {}
  int AddOutline(const float* points, int count, void*) override {
    std::vector<GeoPoint> part = thinner_.Thin(points, count);
    // A part without one valid point comes back empty and is not stored.
    if (!part.empty()) parts_.push_back(std::move(part));
    return 0;
  }

 private:
  const OutlineThinner& thinner_;
  std::vector<std::vector<GeoPoint>>& parts_;
};

}  // namespace

bool AirspaceFinder::Overlaps(const AirspaceRecord& airspace, const AreaBox& area) {
  return BoundsMeet(area, static_cast<float>(airspace.WestDeg()),
                    static_cast<float>(airspace.EastDeg()), static_cast<float>(airspace.SouthDeg()),
                    static_cast<float>(airspace.NorthDeg()));
}

std::vector<AirspaceRecord> AirspaceFinder::FindRecords(const AreaBox& area) const {
  Collector collector(area);
  set_.SearchAirspace(area, collector, nullptr);
  // A member of a local is not moved implicitly; without the move the vector would be copied.
  return std::move(collector.found);
}

std::vector<AirspaceOutline> AirspaceFinder::Find(const AreaBox& area, double toleranceRad,
                                                  const std::atomic<bool>* cancel) const {
  std::vector<AirspaceOutline> outlines;
  OutlineThinner thinner(toleranceRad);
  for (AirspaceRecord& record : FindRecords(area)) {
    if (cancel && cancel->load()) break;
    AirspaceOutline outline;
    outline.record = std::move(record);
    PartCollector parts(thinner, outline.parts);
    set_.LoadOutline(outline.record, parts, nullptr);
    outlines.push_back(std::move(outline));
  }
  return outlines;
}

}  // namespace kestra
