#pragma once
#include <string>
#include <vector>

#include "display/common/PixelShapes.h"
#include "navdb/NavRecord.h"

namespace kestra {

// The box of the navaid whose map label was tapped: its name, identifier, frequency and Morse
// code, and a row of soft buttons (Direct-To, or in edit mode add/remove; airport information;
// airport diagram; and the DME button with the distance).
struct InfoBoxMetrics {
  int charWidth = 0;   // width of "W" in the box's font
  int lineHeight = 0;  // of the box's font
  int smallHeight = 0;  // of the small font
  int dmeWidth = 0;    // the DME button: ten average characters of its font by one line
  int dmeHeight = 0;
};

struct InfoBoxLayout {
  PixelRect box;
  PixelRect text;  // the two text lines
  PixelRect action;   // D, or + / - in edit mode
  PixelRect info;     // I; empty when not shown
  PixelRect diagram;  // the airport-diagram button; empty when not shown
  PixelRect dme;      // empty in edit mode
};

enum class InfoBoxHit { kOutside, kAction, kInfo, kDiagram, kDme, kBox };

class InfoBox {
 public:
  static constexpr int kButton = 24;
  static constexpr int kWideButton = 48;

  // The box next to `labelPoint`, moved inside a page of `pageWidth` x `pageHeight` where it
  // would reach past the right or bottom edge. `airport` with an airport identifier gets the
  // information (and, outside edit mode, the diagram) button.
  static InfoBoxLayout Layout(IntPoint labelPoint, int nameWidth, const InfoBoxMetrics& m, int pageWidth,
                              int pageHeight, bool editMode, bool airport);
  static InfoBoxHit HitTest(const InfoBoxLayout& layout, int x, int y);

  // The name line: the record's name, "*" before a user-entered airport.
  static std::string NameText(const NavRecord& record);
  // The identifier is shown for VORs, NDBs and fixes (not for airports and sites).
  static bool ShowsIdentifier(const NavRecord& record);
  // Morse code of a VOR or NDB identifier, one row per letter from (x, y) and 7 px apart: a
  // dot a 2 px line, a dash a 6 px line. Empty for other records and for an identifier with a
  // character that has no code.
  static std::vector<Segment> MorseStrokes(const NavRecord& record, int x, int y);
};

bool Contains(const PixelRect& r, int x, int y);

}  // namespace kestra
