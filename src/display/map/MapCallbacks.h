#pragma once
#include <string>
#include <variant>

namespace kestra {

// What a click on the map hit, as the engine reports it.
// A navaid's label: the record's key and the point below the label's middle, where its info
// box goes.
struct MapLabelTap {
  std::string key;
  int x = 0;
  int y = 0;
  friend bool operator==(const MapLabelTap&, const MapLabelTap&) = default;
};
// A runway end's label of the approach display.
struct RunwayLabelTap {
  std::string airportKey;
  std::string end;    // the end's identifier ("09")
  std::string label;  // the text drawn
  friend bool operator==(const RunwayLabelTap&, const RunwayLabelTap&) = default;
};
// An airspace label: the airspace's information text.
struct AirspaceInfoTap {
  std::string text;
  friend bool operator==(const AirspaceInfoTap&, const AirspaceInfoTap&) = default;
};
using MapTap = std::variant<MapLabelTap, RunwayLabelTap, AirspaceInfoTap>;

// What the map engine asks of its view. Invalidate() is called from the engine's request
// thread: the view must only queue a repaint there.
class MapCallbacks {
 public:
  virtual ~MapCallbacks() = default;
  virtual void Invalidate() = 0;
  // A map click that hit a label; called under the engine's frame lock.
  virtual void Tapped(const MapTap& tap) = 0;
  // The feature mask "MapMask2".
  virtual int MapMask() const = 0;
};

}  // namespace kestra
