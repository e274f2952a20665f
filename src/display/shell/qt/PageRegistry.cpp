/*
 * Builds the page objects once, together with the painters they share, and keeps track of the
 * single page that is open. Pages hold references to those painters, so a colour or font change
 * has to reach both. Open and Close pair each Enter with one Leave, and the number of the open
 * page is the only state that changes between them.
 */
#include "display/shell/qt/PageRegistry.h"

#include "display/lists/qt/PanelPage.h"
#include "display/pages/approach/qt/ApproachPage.h"
#include "display/pages/attitude/qt/AttitudePage.h"
#include "display/pages/efis/qt/EfisPage.h"
#include "display/pages/flightplan/qt/FlightPlanPage.h"
#include "display/pages/hsi/qt/HsiPage.h"
#include "display/pages/map/qt/MapPage.h"
#include "display/pages/maphsi/qt/MapHsiPage.h"
#include "display/pages/nearest/qt/NearestPage.h"
#include "display/pages/northup/qt/NorthUpPage.h"
#include "display/pages/satellite/qt/SatellitePage.h"

namespace kestra {

PageRegistry::PageRegistry(CKestraDoc& doc, const ColorTable& colors, const DisplayFonts& fonts,
                           const FontSettings& fontSettings, int dotsPerInch, MapPageRenderer& map,
                           PanelHost& panels, PageRequests& requests)
    : guidance_(colors, fonts), hsi_(colors, fontSettings, dotsPerInch), backdrop_(map, colors, fonts) {
  pages_[kPageMap] = std::make_unique<MapPage>(doc, backdrop_, guidance_, colors, fonts, dotsPerInch);
  pages_[kPageMapHsi] = std::make_unique<MapHsiPage>(doc, backdrop_, hsi_, guidance_);
  pages_[kPageHsi] = std::make_unique<HsiPage>(doc, colors, hsi_, guidance_);
  pages_[kPageEfis] = std::make_unique<EfisPage>(doc, backdrop_, guidance_, colors, fonts, dotsPerInch);
  pages_[kPageSatellite] = std::make_unique<SatellitePage>(doc, fonts);
  pages_[kPageNorthUp] = std::make_unique<NorthUpPage>(doc, backdrop_, guidance_);
  pages_[kPageFlightPlan] = MakeFlightPlanPage(panels);
  pages_[kPageNearest] = MakeNearestPage(panels);
  pages_[kPageVanta] = std::make_unique<AttitudePage>(doc, colors, fonts, requests);
  approach_ = std::make_unique<ApproachPage>(doc, backdrop_, guidance_, colors, dotsPerInch);
}

// Leaves a page that is still open while the pages and their shared painters all exist.
PageRegistry::~PageRegistry() { Close(); }

// A number outside the table falls back to the map page instead of indexing past the array, so the
// reference is valid for any argument.
Page& PageRegistry::At(int page) { return *pages_[page >= 0 && page < kPageCount ? page : kPageMap]; }

const Page& PageRegistry::At(int page) const { return *pages_[page >= 0 && page < kPageCount ? page : kPageMap]; }

void PageRegistry::Rebuild(const DisplayFonts& fonts, const FontSettings& fontSettings) {
  guidance_.Rebuild(fonts);
  hsi_.LoadColours(fontSettings);
  backdrop_.Rebuild(fonts);
  for (auto& page : pages_) page->Rebuild(fonts);
  approach_->Rebuild(fonts);
}

// The previous page is left before the new one is entered, even when both are the same page.
// Unlike At, a number out of range opens nothing: the old page is closed and OpenPage returns
// null.
void PageRegistry::Open(int page, QSize client) {
  Close();
  open_ = page >= 0 && page < kPageCount ? page : kNoPage;
  if (Page* opened = OpenPage()) opened->Enter(client);
}

void PageRegistry::Close() {
  if (Page* opened = OpenPage()) opened->Leave();
  // Cleared after Leave, so a second Close, such as the destructor's, does nothing.
  open_ = kNoPage;
}

ListPanel* PageRegistry::Panel() const {
  if (open_ == kNoPage) return nullptr;
  // Any page can be the open one, so the cast tests whether it is a list page and gives null for
  // the others.
  const auto* list = dynamic_cast<const PanelPage*>(pages_[open_].get());
  return list ? list->Panel() : nullptr;
}

// The static cast relies on the constructor having put an EfisPage in this slot.
const EfisPage& PageRegistry::Efis() const { return static_cast<const EfisPage&>(*pages_[kPageEfis]); }

const AttitudePage& PageRegistry::Attitude() const {
  return static_cast<const AttitudePage&>(*pages_[kPageVanta]);
}

}  // namespace kestra
