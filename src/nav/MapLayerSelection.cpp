/*
 * Holds which navaid layers the map shows and works in one of two modes. With rotateNavaids_ off,
 * a layer is a plain on/off bit in viewMask_; with it on, VOR, NDB and fix layers step through
 * usage classes and count as hidden at kOff. Airports use their bit in both modes. The selection
 * starts from the document options and goes back to the settings through WriteBack.
 */
#include "nav/MapLayerSelection.h"

#include "core/StringTable.h"

namespace kestra {

namespace {

int LayerBit(MapLayerSelection::Layer layer) {
  switch (layer) {
    case MapLayerSelection::Layer::kVor: return MapLayerSelection::kVorBit;
    case MapLayerSelection::Layer::kNdb: return MapLayerSelection::kNdbBit;
    case MapLayerSelection::Layer::kFix: return MapLayerSelection::kFixBit;
    case MapLayerSelection::Layer::kAirport: return MapLayerSelection::kAirportBit;
  }
  return 0;
}

const char* LayerWord(MapLayerSelection::Layer layer) {
  switch (layer) {
    case MapLayerSelection::Layer::kVor: return "VOR";
    case MapLayerSelection::Layer::kNdb: return "NDB";
    case MapLayerSelection::Layer::kFix: return "FIX";
    case MapLayerSelection::Layer::kAirport: return "AIRPORT";
  }
  return "";
}

// A stored class byte; anything out of range wraps into 0..4.
int ClassFromByte(int mask, int shift) { return ((mask >> shift) & 0xFF) % 5; }

}  // namespace

const char* MapLayerSelection::ClassName(int navaidClass) {
  static constexpr const char* kNames[] = {"LOW", "HIGH", "TERMINAL", "VRP", "OFF"};
  return navaidClass >= 0 && navaidClass <= 4 ? kNames[navaidClass] : "";
}

// Unpacks the bytes in the order PackedRotateMask writes them: VOR at bit 0, NDB at bit 8, fix at
// bit 16.
MapLayerSelection::MapLayerSelection(const DocumentOptions& options)
    : viewMask_(options.viewMask),
      vorClass_(ClassFromByte(options.rotateMask, 0)),
      ndbClass_(ClassFromByte(options.rotateMask, 8)),
      fixClass_(ClassFromByte(options.rotateMask, 16)),
      rotateNavaids_(options.rotateNavaids),
      highNavaids_(options.highNavaids),
      vrpNavaids_(options.vrpNavaids) {}

// An airport would fall through to the fix class, so the methods that change a class turn airports
// away first.
int& MapLayerSelection::ClassRef(Layer layer) {
  return layer == Layer::kVor ? vorClass_ : layer == Layer::kNdb ? ndbClass_ : fixClass_;
}

int MapLayerSelection::ClassOf(Layer layer) const {
  return const_cast<MapLayerSelection*>(this)->ClassRef(layer);
}

bool MapLayerSelection::IsLayerShown(Layer layer) const {
  if (layer == Layer::kAirport || !rotateNavaids_) return (viewMask_ & LayerBit(layer)) != 0;
  return ClassOf(layer) != kOff;
}

void MapLayerSelection::ToggleAirportLayer(DocumentHost& host) {
  viewMask_ ^= kAirportBit;
  host.ShowLayerToast(std::string("AIRPORT ") + ((viewMask_ & kAirportBit) ? "ON" : "OFF"));
  host.RequestRepaint();
}

void MapLayerSelection::ShowAirportLayer(DocumentHost& host) {
  if (viewMask_ & kAirportBit) return;
  viewMask_ ^= kAirportBit;
  host.ShowLayerToast("AIRPORT ON");
}

// In class mode, a class that is to be skipped is stepped onto before the increment moves past it.
// With highNavaids_ off, a VOR at LOW is set to HIGH and lands on TERMINAL; the next call sets it
// to VRP and lands on OFF, and the one after wraps to LOW.
void MapLayerSelection::CycleNavaidLayer(Layer layer, DocumentHost& host, SettingsStore& settings) {
  if (layer == Layer::kAirport) return ToggleAirportLayer(host);
  const int bit = LayerBit(layer);
  std::string toast = std::string(LayerWord(layer)) + " ";
  if (!rotateNavaids_) {
    viewMask_ ^= bit;
    toast += (viewMask_ & bit) ? "ON" : "OFF";
  } else {
    // The bit stays set even when the class reaches kOff, since IsLayerShown looks at the class in
    // this mode.
    viewMask_ |= bit;
    int& c = ClassRef(layer);
    if (!highNavaids_ && c == kLow) c = kHigh;
    if (c == kTerminal && (layer != Layer::kFix || !vrpNavaids_)) c = kVrp;
    c = (c + 1) % 5;
    toast += ClassName(c);
    if (layer == Layer::kFix && c == kTerminal && settings.GetInt("Options", "FixWarn", 0) == 0) {
      if (host.WarnWithDontShowAgain(LoadString(strings::kFixZoomHint), "Warning!"))
        settings.SetInt("Options", "FixWarn", 1, true);
    }
  }
  host.ShowLayerToast(toast);
  host.RequestRepaint();
}

void MapLayerSelection::Reveal(int typeBits, Layer layer, uint8_t usage) {
  viewMask_ |= typeBits;
  if (layer == Layer::kAirport || usage == 0xFF) return;
  int c = kOff;
  // The first matching bit wins, so usage 0x60 gives kLow.
  if (usage & 0x20) {
    c = kLow;
  } else if (usage & 0x40) {
    c = kHigh;
    // Without this, the next cycle through the classes would skip the one just revealed.
    highNavaids_ = true;
  } else if (usage & 0x10) {
    c = kTerminal;
  } else if (usage & 0x80) {
    c = kVrp;
    vrpNavaids_ = true;
  }
  ClassRef(layer) = c;
}

// With VOR at HIGH (1), NDB at OFF (4) and fixes at TERMINAL (2) this gives 131072 + 1024 + 1 =
// 132097.
int MapLayerSelection::PackedRotateMask() const { return fixClass_ * 65536 + ndbClass_ * 256 + vorClass_; }

void MapLayerSelection::WriteBack(SettingsStore& settings, bool tracking) const {
  settings.SetInt("Options", "Tracking", tracking ? 1 : 0, true);
  settings.SetInt("Options", "ViewMask", viewMask_, true);
  settings.SetInt("Options", "RotateMask", PackedRotateMask(), true);
}

}  // namespace kestra
