#pragma once
#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "core/Geodesy.h"
#include "terrain/MapArea.h"

namespace kestra {

// One airspace as the map draws it.
struct AirspaceShape {
  enum Style { kSua, kClassB, kClassC, kClassD, kOther };
  Style style = kOther;
  int lowerFt = 0;  // kSurface for the surface
  int upperFt = 0;  // kUnlimited for no limit
  std::string info;  // the text shown when its label is tapped
  GeoPoint boxCorner1, boxCorner2;
  std::vector<std::vector<GeoPoint>> parts;  // outline parts (already thinned)

  static constexpr int kSurface = static_cast<int>(0x80000001);
  static constexpr int kUnlimited = 0x7FFFFFFF;
};

// The airspace data side: finds the airspaces of an area and loads their outlines. Called on
// the engine's render thread; `cancel` is polled between outlines, and a set flag means the
// frame is no longer wanted.
class AirspaceSource {
 public:
  virtual ~AirspaceSource() = default;
  // The airspaces whose boxes overlap the area, their outline points thinned to
  // `toleranceRad`.
  virtual std::vector<AirspaceShape> Find(const MapArea& areaDeg, double toleranceRad,
                                          const std::atomic<bool>& cancel) = 0;
};

// The label of an airspace: upper limit in hundreds of feet over the lower one ("SFC" for the
// surface, "+" after an unlimited top).
std::string AirspaceLabel(int lowerFt, int upperFt);

}  // namespace kestra
