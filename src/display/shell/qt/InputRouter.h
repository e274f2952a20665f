#pragma once
#include <QPoint>
#include <functional>

#include "display/shell/qt/PageScreen.h"
#include "display/shell/qt/ViewActions.h"
#include "display/shell/qt/ViewParts.h"

class QMouseEvent;
class QWidget;

namespace kestra {

class CKestraDoc;

// Where the direction keys and the window's clicks go, in their order: a due alarm or the
// gear warning takes them first, then the map drag of edit mode, a page that takes its own
// clicks, the layers over the page (info box, alarm 0's box, airport diagram, altitude box,
// DME labels), and last the page (the map's labels).
class InputRouter {
 public:
  // `commandStatesChanged` tells the menus that what they offer may have changed.
  InputRouter(QWidget& window, const ViewParts& parts, PageScreen& screen, ViewActions& actions,
              std::function<void()> commandStatesChanged);

  // One of the direction commands (up, down, turn left, turn right).
  void DirectionKey(int command);
  void Press(QMouseEvent* event);
  void Move(QMouseEvent* event);
  void Release(QMouseEvent* event);

 private:
  // The clicks the layers over the page take, in their order; true when one took the click.
  bool ClickOverlays(QPoint at);
  void PanMap(int dx, int dy);
  bool NearPageEdge(QPoint point) const;

  QWidget& window_;
  ViewParts parts_;
  PageScreen& screen_;
  ViewActions& actions_;
  std::function<void()> commandStatesChanged_;
  bool dragging_ = false;
  QPoint dragStart_;
};

}  // namespace kestra
