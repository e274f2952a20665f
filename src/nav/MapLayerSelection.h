#pragma once
#include <cstdint>
#include <string>

#include "core/SettingsStore.h"
#include "nav/DocumentHost.h"
#include "nav/DocumentOptions.h"

namespace kestra {

// Which kinds of navaids the moving map shows and, for VORs, NDBs and fixes, which usage class.
// Changed by the four layer commands, each announced with a toast.
class MapLayerSelection {
 public:
  enum class Layer { kVor, kNdb, kFix, kAirport };
  // Usage classes, also the index of their display names.
  enum NavaidClass : int { kLow = 0, kHigh = 1, kTerminal = 2, kVrp = 3, kOff = 4 };
  static const char* ClassName(int navaidClass);

  // Mask bits of the layers.
  static constexpr int kVorBit = 1, kNdbBit = 2, kFixBit = 4, kAirportBit = 8;

  explicit MapLayerSelection(const DocumentOptions& options);

  bool IsLayerShown(Layer layer) const;
  void ToggleAirportLayer(DocumentHost& host);
  // Shows airports when they are hidden, without a repaint; nothing otherwise.
  void ShowAirportLayer(DocumentHost& host);
  // The VOR, NDB or fix command. The first time fixes turn "TERMINAL" in class mode the pilot
  // is told to zoom in, until "Don't Show Again" is chosen ("FixWarn").
  void CycleNavaidLayer(Layer layer, DocumentHost& host, SettingsStore& settings);
  // Makes a record's kind visible: `typeBits` are the record's kind bits; for a VOR, NDB or
  // fix the class follows from its usage byte (0xFF: leave the class).
  void Reveal(int typeBits, Layer layer, uint8_t usage);

  // The classes packed one byte each, VOR in the lowest.
  int PackedRotateMask() const;
  // Stores the selection (and the track-log switch) for the next run; deferred save.
  void WriteBack(SettingsStore& settings, bool tracking) const;

  int viewMask() const { return viewMask_; }
  int ClassOf(Layer layer) const;
  bool highNavaids() const { return highNavaids_; }
  bool vrpNavaids() const { return vrpNavaids_; }

 private:
  int& ClassRef(Layer layer);

  int viewMask_;
  int vorClass_, ndbClass_, fixClass_;
  bool rotateNavaids_, highNavaids_, vrpNavaids_;
};

}  // namespace kestra
