#pragma once
#include <functional>
#include <memory>

#include "display/common/qt/Page.h"
#include "display/lists/qt/ListPanel.h"

namespace kestra {

// A list page, drawn alone over the whole window: its panel (the flight plan, the nearest
// list) is made when the page is entered and goes when it is left, writing back what it keeps
// in the settings. The panel takes the direction keys and the clicks; a row it picks opens
// Go To.
class PanelPage : public Page {
 public:
  using MakePanel = std::function<std::unique_ptr<ListPanel>(QSize client)>;

  explicit PanelPage(MakePanel make) : make_(std::move(make)) {}

  PageTraits Traits() const override;
  void Enter(QSize client) override;
  void Leave() override { panel_.reset(); }
  void Layout(const PageGeometry& g, QSize client) override;
  void Rebuild(const DisplayFonts& fonts) override;
  PageDrawn Draw(PageCanvas& canvas) override;
  QRect DirtyRect() override { return panel_ ? panel_->GetDirtyRect() : QRect(); }
  PageClick Click(QPoint at) override;
  bool Key(DirectionKey key) override { return panel_ && panel_->OnKey(key); }
  std::string Selection(int& extra) const override;

  // The panel while the page is shown, else null.
  ListPanel* Panel() const { return panel_.get(); }

 private:
  MakePanel make_;
  std::unique_ptr<ListPanel> panel_;  // its controls are children of the window
  QSize client_;
};

}  // namespace kestra
