#pragma once
#include <QPainter>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "display/common/ColorTable.h"
#include "display/common/DisplayFonts.h"
#include "display/common/PageGeometry.h"
#include "display/map/MapCallbacks.h"
#include "display/overlays/AirportDiagram.h"
#include "display/overlays/InfoBox.h"
#include "display/overlays/qt/MapOverlayPainter.h"
#include "navdb/NavRecord.h"

namespace kestra {

class CKestraDoc;

// What lies over the map pages, with what the pilot opened of it: the aircraft, the airport
// diagram, the DME labels, the info box of a tapped navaid and the blinking link status (in
// edit mode the north arrow and the info box). They stay as the pages change. Clicks are
// told what they hit; what follows is the caller's.
class MapOverlays {
 public:
  MapOverlays(CKestraDoc& doc, const ColorTable& colors, const DisplayFonts& fonts, int dotsPerInch);
  // After a colour-scheme or font change.
  void Rebuild(const DisplayFonts& fonts);

  // One drawing over a page.
  struct Frame {
    PageGeometry geometry;  // as the page was drawn
    bool northUp = false;   // the map is north up
    bool approach = false;  // the approach guidance is active
    bool editMode = false;
    int rangeNm = 0;
    double trackMag = kNoAngle;  // the tick's track
    int paintCount = 0;
    std::string linkStatus;  // the receiver link's status, empty while connected
    int marksBand = 0;       // the height of the band of the page's marks at its top
    bool movingMap = false;  // the page shows the moving map (the HSI page has none)
  };
  // Returns the hints of what was drawn, in their order.
  std::vector<int> Draw(QPainter& p, const Frame& frame);
  // What the last Draw put over the map (the aircraft, the north arrow, the diagram, the DME
  // labels, the info box): the map's labels keep clear of it.
  const std::vector<PixelRect>& DrawnBoxes() const { return drawnBoxes_; }

  // A navaid label tapped on the map: its info box opens below the label (in edit mode the
  // plan's cursor follows). False when there is no such record.
  bool Select(const MapLabelTap& tap, bool editMode);
  const NavRecord* SelectedRecord() const { return selected_.get(); }
  const InfoBoxLayout& InfoBoxParts() const { return infoBox_; }
  // A click on the info box's buttons or text: which part, and the record's key. The box
  // closes. None outside the box.
  struct InfoBoxClick {
    InfoBoxHit hit;
    std::string key;
  };
  std::optional<InfoBoxClick> TakeInfoBoxClick(int x, int y);

  // The airport diagram: opened for an airport (false when it is none, or shown already),
  // laid out right of `left` and above `bottom`.
  bool OpenDiagram(const std::string& airportKey, int left, int bottom);
  void LayOutDiagram(int left, int bottom);
  // False when there was none.
  bool CloseDiagram();
  const AirportDiagram* Diagram() const { return diagram_.get(); }
  // A click on the diagram: a runway end's button (outside an open info box) or its title.
  struct DiagramClick {
    enum Kind { kNone, kRunway, kTitle } kind = kNone;
    std::string airportKey;
    std::string end;  // of kRunway
  };
  DiagramClick ClickDiagram(int x, int y);

  // Keys shown as DME labels; a key ending in "@" shows the radial instead of the distance.
  const std::vector<std::string>& DmeList() const { return dmeList_; }
  void AddDme(const std::string& key) { dmeList_.push_back(key); }
  // A click on a DME label of a page of `width` x `height`: a distance label shows the
  // radial, a radial label goes. False when no label was hit.
  bool ClickDmeLabels(int x, int y, int width, int height);

 private:
  CKestraDoc& doc_;
  int dotsPerInch_;
  MapOverlayPainter painter_;
  std::vector<PixelRect> drawnBoxes_;
  std::unique_ptr<NavRecord> selected_;
  IntPoint labelPoint_;
  InfoBoxLayout infoBox_;
  std::unique_ptr<AirportDiagram> diagram_;
  int dmeLabelHeight_ = 0;
  std::vector<std::string> dmeList_;
};

}  // namespace kestra
