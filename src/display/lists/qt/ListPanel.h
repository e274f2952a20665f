#pragma once
#include <QFont>
#include <QPainter>
#include <QRect>
#include <QSize>
#include <string>
#include <vector>

#include "core/Geodesy.h"
#include "core/SettingsStore.h"
#include "core/Units.h"
#include "display/lists/ListLayout.h"
#include "display/common/ColorTable.h"
#include "display/common/DisplayFonts.h"
#include "nav/Navigator.h"
#include "traffic/TrafficTexts.h"

class QWidget;

namespace kestra {

class NavDatabase;
class UserFixes;

// What a list panel reads from the program: the document's values and the view's window,
// settings, colours and fonts.
class PanelHost {
 public:
  virtual ~PanelHost() = default;
  virtual GeoPoint CurrentPosition() const = 0;
  virtual std::vector<RouteRow> RemainingRoute() const = 0;
  // Null while the navigation data is not loaded.
  virtual NavDatabase* Database() const = 0;
  virtual const UserFixes* UserFixList() const = 0;
  virtual double TrackMagnetic(double trueDeg) const = 0;
  // The display unit of distances.
  virtual DistanceUnit Unit() const = 0;
  // Where a panel's own controls live.
  virtual QWidget* ControlParent() = 0;
  virtual SettingsStore& Settings() = 0;
  virtual const ColorTable& Colors() const = 0;
  virtual const FontSettings& Fonts() const = 0;
  virtual int DotsPerInch() const = 0;
  // The traffic around the aircraft, nearest first, at most `maxRows`.
  virtual std::vector<TrafficListRow> TrafficRows(size_t /*maxRows*/) const { return {}; }
};

// A full-screen list page (flight plan, nearest): drawn instead of the page while it is up,
// it takes the direction keys, touches and the Action key's question for its selection.
class ListPanel {
 public:
  // The flags of a touch that only checks the selection: the tab strip ignores it.
  static constexpr unsigned kNoClickFlags = 0x80000000u;

  ListPanel(int page, PanelHost& host) : page_(page), host_(host) {}
  virtual ~ListPanel() = default;
  ListPanel(const ListPanel&) = delete;
  ListPanel& operator=(const ListPanel&) = delete;

  int Page() const { return page_; }
  // Draws over the view's client area (already filled black).
  virtual void Draw(QPainter& p) = 0;
  // The direction keys (100 up, 101 down, 102 left, 103 right); true when used.
  virtual bool OnKey(int code) = 0;
  virtual bool OnCommand(int) { return false; }
  // The selected record's key (empty for none) and its extra value (an altitude or none).
  virtual std::string GetSelection(int& extra) const = 0;
  // True when the touch picked a row.
  virtual bool OnClick(unsigned flags, int x, int y) = 0;
  // What the tick repaints.
  virtual QRect GetDirtyRect() = 0;
  // The panel font from the font settings and the layout for a client area.
  virtual void CreateFonts(QSize client);

 protected:
  QFont MakePanelFont(double scale, int weight, bool italic) const;
  QRect PanelRect() const { return {panel_.left, panel_.top, panel_.width, panel_.height}; }

  int page_;
  PanelHost& host_;
  QFont font_;
  ListMetrics metrics_;
  ListBox panel_;
};

}  // namespace kestra
