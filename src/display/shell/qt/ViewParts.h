#pragma once
#include "display/alarms/AlarmSet.h"
#include "display/alarms/GearWarning.h"
#include "display/mapview/qt/MapPageRenderer.h"
#include "display/navdata/NavDataFields.h"
#include "display/overlays/qt/MapOverlays.h"
#include "display/shell/LoadingProgress.h"
#include "display/shell/PageController.h"
#include "display/shell/ViewDocument.h"
#include "display/shell/ViewTick.h"
#include "display/shell/qt/PageRegistry.h"
#include "platform/Clock.h"

namespace kestra {

class CKestraDoc;

// What the view's helpers share: the document, the page and tick logic, the pages, the layers
// over them and the alarms. Everything lives as long as the view.
struct ViewParts {
  CKestraDoc& doc;
  const ViewDocument& document;  // the document as the page logic reads it
  PageController& pages;
  ViewTick& tick;
  PageRegistry& registry;
  MapOverlays& overlays;
  AlarmSet& alarms;
  GearWarning& gear;
  NavDataFields& navData;
  const LoadingProgress& loading;
  MapPageRenderer& map;
  const TickClock& clock;
};

}  // namespace kestra
