/*
 * Forwards the page calls to a list panel that exists only between Enter and Leave. Enter makes
 * the panel for the window's size, and Layout and Rebuild have it remake its fonts. Outside that
 * span calls do nothing or give empty results, so each one tests the panel first.
 */
#include "display/lists/qt/PanelPage.h"

namespace kestra {

PageTraits PanelPage::Traits() const {
  PageTraits traits;
  traits.navData = traits.alarmBox = false;
  traits.wholeScreen = traits.ownsClicks = true;
  return traits;
}

void PanelPage::Enter(QSize client) {
  client_ = client;
  panel_ = make_(client);
}

void PanelPage::Layout(const PageGeometry&, QSize client) {
  // A new panel layout starts the panel afresh (the nearest list searches again): only when
  // the window's size changed.
  if (client == client_) return;
  // Kept up to date because Rebuild has no size of its own and reuses this one.
  client_ = client;
  if (panel_) panel_->CreateFonts(client);
}

void PanelPage::Rebuild(const DisplayFonts&) {
  if (panel_) panel_->CreateFonts(client_);
}

PageDrawn PanelPage::Draw(PageCanvas& c) {
  c.painter.fillRect(QRect(QPoint(0, 0), c.surface.size()), Qt::black);
  if (panel_) panel_->Draw(c.painter);
  return {c.geometry};
}

PageClick PanelPage::Click(QPoint at) {
  if (!panel_) return PageClick::kNone;
  return panel_->OnClick(0, at.x(), at.y()) ? PageClick::kPicked : PageClick::kChanged;
}

std::string PanelPage::Selection(int& extra) const {
  // Set before the panel is asked, so the caller gets a defined value even with no panel.
  extra = kNoAltitude;
  return panel_ ? panel_->GetSelection(extra) : std::string();
}

}  // namespace kestra
