#pragma once
#include <QSize>
#include <array>
#include <memory>

#include "display/common/ColorTable.h"
#include "display/common/DisplayFonts.h"
#include "display/common/DisplayPage.h"
#include "display/common/qt/Page.h"
#include "display/instruments/qt/GuidancePainter.h"
#include "display/instruments/qt/HsiGauge.h"
#include "display/lists/qt/ListPanel.h"
#include "display/mapview/qt/MapBackdrop.h"

namespace kestra {

class AttitudePage;
class CKestraDoc;
class EfisPage;

// One Page per page number, the approach display, and what several pages draw with: the map
// backdrop, the HSI both HSI pages show and the guidance painter. A page the page logic opens
// when it is shown (the list pages, which make their panel) is entered, and left when another
// page is shown.
class PageRegistry {
 public:
  PageRegistry(CKestraDoc& doc, const ColorTable& colors, const DisplayFonts& fonts, const FontSettings& fontSettings,
               int dotsPerInch, MapPageRenderer& map, PanelHost& panels, PageRequests& requests);
  ~PageRegistry();
  PageRegistry(const PageRegistry&) = delete;
  PageRegistry& operator=(const PageRegistry&) = delete;

  // Page 0..8; the "Map" page for a number outside.
  Page& At(int page);
  const Page& At(int page) const;
  Page& Approach() { return *approach_; }
  const Page& Approach() const { return *approach_; }
  // After a colour-scheme or font change: every page and painter.
  void Rebuild(const DisplayFonts& fonts, const FontSettings& fontSettings);

  void Open(int page, QSize client);
  void Close();
  // The page opened and not yet closed, else null.
  Page* OpenPage() { return open_ == kNoPage ? nullptr : &At(open_); }
  // The open list page's panel, else null.
  ListPanel* Panel() const;

  HsiGauge& Hsi() { return hsi_; }
  MapBackdrop& Backdrop() { return backdrop_; }
  const GuidancePainter& Guidance() const { return guidance_; }
  const EfisPage& Efis() const;
  const AttitudePage& Attitude() const;

 private:
  GuidancePainter guidance_;
  HsiGauge hsi_;
  MapBackdrop backdrop_;
  std::array<std::unique_ptr<Page>, kPageCount> pages_;
  std::unique_ptr<Page> approach_;
  int open_ = kNoPage;
};

}  // namespace kestra
