/*
 * Holds what is open over the map and connects the document's data, the overlay geometry and the
 * painter. Each Draw paints the current state and records the boxes covered, the info box's layout
 * and the DME text height; the click methods test against these, so they answer for the last
 * drawing. Select and OpenDiagram look a key up in the document and change the state, which shows
 * at the next Draw. The info box takes precedence over the runway buttons when both are open.
 */
#include "display/overlays/qt/MapOverlays.h"

#include <cstdio>

#include "core/Numbers.h"
#include "core/StringTable.h"
#include "core/Units.h"
#include "display/overlays/DmeLabels.h"
#include "display/overlays/OverlayGeometry.h"
#include "nav/CKestraDoc.h"
#include "navdb/AirportRecord.h"
#include "navdb/NavDatabase.h"

namespace kestra {

MapOverlays::MapOverlays(CKestraDoc& doc, const ColorTable& colors, const DisplayFonts& fonts, int dotsPerInch)
    : doc_(doc), dotsPerInch_(dotsPerInch), painter_(colors, fonts) {}

// An open diagram keeps its old rectangles until LayOutDiagram measures it again in the new fonts.
void MapOverlays::Rebuild(const DisplayFonts& fonts) { painter_.Rebuild(fonts); }

std::vector<int> MapOverlays::Draw(QPainter& p, const Frame& f) {
  std::vector<int> hints;
  drawnBoxes_.clear();
  const PageGeometry& g = f.geometry;
  const QSize pageSize(g.width, g.height);
  if (f.editMode) {
    painter_.DrawNorthArrow(p, NorthArrowAt(g.width, doc_.CurrentTrack()));
    // The arrow's centre is 30 px from the right and top edges and its tip 25 px from the centre,
    // so the 60 px square recorded below holds it at any angle, ring included.
    drawnBoxes_.push_back({g.width - 60, 0, g.width, 60});
  } else {
    // During an approach the symbol points up even if the map setting is north up.
    const bool northUp = f.northUp && !f.approach;
    // Without a track 0 stands in, which leaves the symbol pointing north on a north-up page; the
    // arrow further down is left out in that case.
    const int trueTrack = f.trackMag == kNoAngle ? 0 : RoundHalfAway(doc_.TrueFromMagnetic(f.trackMag));
    const AircraftFigure aircraft =
        AircraftSymbol({g.centreX, g.centreY}, f.rangeNm, dotsPerInch_, northUp, trueTrack, f.approach);
    painter_.DrawAircraft(p, aircraft);
    drawnBoxes_.push_back(FigureBox(aircraft));
    // On a page turned with the track, where north lies: below the band of the marks.
    if (f.movingMap && !northUp && f.trackMag != kNoAngle) {
      const int top = f.marksBand;
      // On a page turned to the track, north lies as far left of up as the track is right of
      // north: for a true track of 90 the arrow points left.
      painter_.DrawNorthArrow(p, NorthArrowAt(g.width, trueTrack, top + 30));
      drawnBoxes_.push_back({g.width - 60, top, g.width, top + 60});
    }
    if (diagram_) {
      painter_.DrawDiagram(p, *diagram_);
      drawnBoxes_.push_back(diagram_->TitleRect());
      for (const PixelRect& r : diagram_->LabelRects()) drawnBoxes_.push_back(r);
      hints.push_back(strings::kApproachHint);
    }
    if (!dmeList_.empty()) {
      std::vector<std::string> texts;
      const GeoPoint here = doc_.CurrentPosition();
      for (const std::string& entry : dmeList_) {
        bool radial = false;
        const NavRecord* record = doc_.LookupRecord(DmeLabels::KeyOf(entry, radial));
        if (!record || !here.IsValid()) continue;
        // The bearing is taken from the place to the aircraft, since a radial is counted outward
        // from the station.
        texts.push_back(DmeLabels::Text(record->GetKey(true), radial, DistanceNm(record->position, here),
                                        doc_.TrackMagnetic(BearingDeg(record->position, here)),
                                        doc_.Options().Unit()));
      }
      // Kept for ClickDmeLabels, which has no access to the font. Until a first drawing it is 0,
      // the click strips are empty and no click hits.
      dmeLabelHeight_ = painter_.DrawDmeLabels(p, pageSize, texts);
      for (size_t row = 0; row < texts.size(); ++row)
        drawnBoxes_.push_back(DmeLabels::ClickRect(static_cast<int>(row), dmeLabelHeight_, g.width, g.height));
      hints.push_back(strings::kHintDmeLabels);
    }
  }
  if (selected_) {
    std::string distance;
    const GeoPoint here = doc_.CurrentPosition();
    if (here.IsValid()) {
      std::string unit;
      const double shown = ToDisplayUnit(DistanceNm(here, selected_->position), doc_.Options().Unit(), &unit);
      char text[48];
      std::snprintf(text, sizeof text, "%.1f %s", shown, unit.c_str());
      distance = text;
    }
    // The layout is stored for TakeInfoBoxClick. The plan is consulted only in edit mode, where it
    // decides between the add and remove signs.
    infoBox_ = painter_.DrawInfoBox(p, *selected_, labelPoint_, pageSize, f.editMode,
                                    f.editMode && doc_.IsInPlan(selected_->GetKey(false)), distance);
    drawnBoxes_.push_back(infoBox_.box);
    hints.push_back(f.editMode ? strings::kHintInfoBoxEdit : strings::kHintInfoBox);
  }
  // The receiver lost after the first fix: its status blinks over the page.
  if ((f.paintCount & 1) == 0 && !f.linkStatus.empty()) painter_.DrawStatus(p, pageSize, f.linkStatus);
  return hints;
}

bool MapOverlays::Select(const MapLabelTap& tap, bool editMode) {
  const NavRecord* record = doc_.LookupRecord(tap.key);
  if (!record) return false;
  // A copy of its own, so the open box does not depend on how long the looked-up record stays
  // valid.
  selected_ = record->Clone();
  labelPoint_ = {tap.x, tap.y};
  if (editMode) doc_.SelectInPlan(selected_->GetKey(false));  // the plan's cursor follows
  // The old layout belongs to the previous box; clearing it means no click can hit until Draw has
  // placed the new one.
  infoBox_ = {};
  return true;
}

std::optional<MapOverlays::InfoBoxClick> MapOverlays::TakeInfoBoxClick(int x, int y) {
  if (!selected_) return std::nullopt;
  const InfoBoxHit hit = InfoBox::HitTest(infoBox_, x, y);
  if (hit == InfoBoxHit::kOutside) return std::nullopt;
  // Moving the record out closes the box, yet keeps the record alive until its key has been copied
  // into the result. Any hit closes it, even one on plain text; a click outside leaves it open.
  const std::unique_ptr<NavRecord> record = std::move(selected_);
  infoBox_ = {};
  return InfoBoxClick{hit, record->GetKey(false)};
}

bool MapOverlays::OpenDiagram(const std::string& airportKey, int left, int bottom) {
  const NavRecord* record = doc_.LookupRecord(airportKey);
  if (!record || (record->GetType() & kTypeAirportBit) == 0) return false;
  if (diagram_ && diagram_->AirportKey() == record->GetKey(false)) return false;
  const auto& airport = static_cast<const AirportRecord&>(*record);
  NavDatabase* database = doc_.Database();
  // With no database or no details found, the diagram is still opened, using empty details.
  std::unique_ptr<AirportDetails> details = database ? database->FindAirportDetails(airport.airportId, false) : nullptr;
  const AirportDetails none;
  diagram_ = std::make_unique<AirportDiagram>(record->GetKey(false), details ? *details : none, airport.elevation);
  LayOutDiagram(left, bottom);
  return true;
}

void MapOverlays::LayOutDiagram(int left, int bottom) {
  // The measuring function is fetched anew each time, so the layout follows the painter's current
  // font.
  if (diagram_) diagram_->Layout(painter_.DiagramMeasure(), left, bottom);
}

bool MapOverlays::CloseDiagram() {
  const bool shown = diagram_ != nullptr;
  diagram_.reset();
  return shown;
}

MapOverlays::DiagramClick MapOverlays::ClickDiagram(int x, int y) {
  // HitTest sets ClickedLabel, so the label may be read only after it has returned true. The mark
  // is dropped: "+09L" is reported as "09L". The title below still responds while an info box is
  // open.
  if (diagram_ && !selected_ && diagram_->HitTest(x, y))
    return {DiagramClick::kRunway, diagram_->AirportKey(), AirportDiagram::EndName(diagram_->ClickedLabel())};
  if (diagram_ && diagram_->TitleHit(x, y)) return {DiagramClick::kTitle, diagram_->AirportKey(), {}};
  return {};
}

bool MapOverlays::ClickDmeLabels(int x, int y, int width, int height) {
  for (size_t i = 0; i < dmeList_.size(); ++i) {
    if (Contains(DmeLabels::ClickRect(static_cast<int>(i), dmeLabelHeight_, width, height), x, y)) {
      DmeLabels::Toggle(dmeList_, i);
      // Leaves at once, because Toggle may have erased an entry and shifted the ones after it.
      return true;
    }
  }
  return false;
}

}  // namespace kestra
