/*
 * Computes where the info box and its buttons go, which part a point falls on, and what the box
 * says about a record. Layout works from font measurements passed in, so nothing here depends on a
 * graphics library. Its result serves both the drawing and HitTest, and parts that do not apply
 * stay empty rectangles.
 */
#include "display/overlays/InfoBox.h"

#include <algorithm>

#include "core/Morse.h"
#include "navdb/AirportRecord.h"

namespace kestra {

// Right and bottom are exclusive: a rectangle from x 10 to 20 contains 10 but not 20. An empty
// rectangle therefore contains no point, which lets HitTest check hidden buttons without a special
// case.
bool Contains(const PixelRect& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

InfoBoxLayout InfoBox::Layout(IntPoint labelPoint, int nameWidth, const InfoBoxMetrics& m, int pageWidth,
                              int pageHeight, bool editMode, bool airport) {
  const int width = std::max(12 * m.charWidth, nameWidth);
  int left = labelPoint.x + 6;
  int top = labelPoint.y - 4;
  int right = left + width + 4;
  int textBottom = top + 2 * m.lineHeight;
  int bottom = textBottom + std::max(m.smallHeight, kButton) + 2;
  // Near the right or bottom edge the box moves inside the page instead of being cut off.
  if (right >= pageWidth) {
    // A right edge of 330 on a 320 px page moves the box 10 px left, so it ends exactly at the
    // edge. The left side is not limited, so a box wider than the page starts at a negative x.
    const int dx = right - pageWidth;
    left -= dx;
    right -= dx;
  }
  if (bottom >= pageHeight) {
    const int dy = bottom - pageHeight;
    top -= dy;
    textBottom -= dy;
    bottom -= dy;
  }
  InfoBoxLayout l;
  l.box = {left, top, right, bottom};
  l.text = {left + 2, top + 2, right - 2, textBottom};
  const PixelRect row{left + 2, textBottom, right - 2, bottom - 2};
  l.action = {row.left, row.top, row.left + kButton, row.top + kButton};
  if (airport) {
    l.info = {l.action.right + 3, row.top, l.action.right + 3 + kButton, row.top + kButton};
    if (!editMode) l.diagram = {l.info.right + 3, row.top, l.info.right + 3 + kWideButton, row.top + kButton};
  }
  // Anchored to the row's bottom-right corner and 1 px beyond it, which still lies within the
  // box's 2 px margin.
  if (!editMode) l.dme = {row.right + 1 - m.dmeWidth, row.bottom + 1 - m.dmeHeight, row.right + 1, row.bottom + 1};
  return l;
}

InfoBoxHit InfoBox::HitTest(const InfoBoxLayout& l, int x, int y) {
  // The buttons lie inside the box, so the box must be tested after them or it would take their
  // clicks.
  if (Contains(l.action, x, y)) return InfoBoxHit::kAction;
  if (Contains(l.info, x, y)) return InfoBoxHit::kInfo;
  if (Contains(l.diagram, x, y)) return InfoBoxHit::kDiagram;
  if (Contains(l.dme, x, y)) return InfoBoxHit::kDme;
  if (Contains(l.box, x, y)) return InfoBoxHit::kBox;
  return InfoBoxHit::kOutside;
}

std::string InfoBox::NameText(const NavRecord& record) {
  const int type = record.GetType();
  std::string name;
  if ((type & (kTypeVor | kTypeNdb | kTypeFix | kTypeSite)) != 0) name = record.GetName();
  // The type is a bit mask; the airport bit is what permits the cast to AirportRecord.
  if ((type & kTypeAirportBit) != 0 && static_cast<const AirportRecord&>(record).IsUserEntry()) name = "*" + name;
  return name;
}

bool InfoBox::ShowsIdentifier(const NavRecord& record) {
  return (record.GetType() & (kTypeSite | kTypeAirportBit)) == 0;
}

std::vector<Segment> InfoBox::MorseStrokes(const NavRecord& record, int x, int y) {
  std::vector<Segment> strokes;
  if ((record.GetType() & (kTypeVor | kTypeNdb)) == 0) return strokes;
  const std::string ident = record.GetKey(true);
  // Checked before any stroke is made, so an identifier is never drawn in part.
  for (char c : ident)
    if (MorseForLetter(c).empty()) return {};
  for (size_t row = 0; row < ident.size(); ++row) {
    int at = x;
    const int rowY = y + static_cast<int>(row) * 7;
    for (char symbol : MorseForLetter(ident[row])) {
      // Each symbol is followed by a 4 px gap: for ".-" from x 0 the dot covers 0 to 2 and the
      // dash 6 to 12.
      const int length = symbol == '-' ? 6 : 2;
      strokes.push_back({{at, rowY}, {at + length, rowY}});
      at += symbol == '-' ? 10 : 6;
    }
  }
  return strokes;
}

}  // namespace kestra
