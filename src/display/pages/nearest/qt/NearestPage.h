#pragma once
#include <QImage>
#include <memory>

#include "display/common/qt/Page.h"
#include "display/lists/qt/ListPanel.h"
#include "display/pages/nearest/NearestPageModel.h"

class QCheckBox;
class QLineEdit;

namespace kestra {

// The airport tab's three filter controls, children of the view while the tab is up. They
// start from the settings and write them back when they go.
class AirportFilterControls {
 public:
  static constexpr int kHardSurfaceId = 30000;
  static constexpr int kMinLengthId = 30001;
  static constexpr int kIncludeUserId = 30002;

  explicit AirportFilterControls(PanelHost& host);
  ~AirportFilterControls();
  AirportFilterControls(const AirportFilterControls&) = delete;
  AirportFilterControls& operator=(const AirportFilterControls&) = delete;

  // The filters as the controls show them; a length that is not a number counts as 0.
  AirportFilter Current() const;
  // Three rows from `top`, `rowHeight` each, starting `indent` from `left`.
  void Place(int left, int top, int width, int rowHeight, int indent, const QFont& font);
  // Include-user switches the other two off while it is on (their values still apply).
  void SyncEnabled();

 private:
  PanelHost& host_;
  QCheckBox* includeUser_;
  QCheckBox* hardSurface_;
  QLineEdit* minLength_;
};

// The "Nearest-Airport" page: a tab strip at the bottom ("AIRPORT", "VOR", "FIX", "TERM",
// "VRP") and the list of the selected kind's records nearest to the aircraft, closest first.
class NearestPage : public ListPanel {
 public:
  NearestPage(int page, PanelHost& host, QSize client);
  ~NearestPage() override;

  void Draw(QPainter& p) override;
  bool OnKey(int code) override;
  bool OnCommand(int id) override;
  std::string GetSelection(int& extra) const override;
  bool OnClick(unsigned flags, int x, int y) override;
  QRect GetDirtyRect() override;
  void CreateFonts(QSize client) override;

  const NearestPageModel& Model() const { return model_; }
  const AirportFilterControls* FilterControls() const { return controls_.get(); }
  // Where row `row` of the list was last drawn, and the tab strip.
  QRect RowRect(int row) const {
    return {listRect_.left(), listRect_.top() + rows_.topMargin + row * metrics_.lineHeight, listRect_.width(),
            metrics_.lineHeight};
  }
  QRect StripRect() const { return stripRect_; }

 private:
  void SelectTab(int tab);
  void RenderStrip();
  void DrawBody(QPainter& p, QRect body);
  void DrawList(QPainter& p, QRect area, const AirportFilter& filter);
  int ControlRowHeight() const;

  NearestPageModel model_;
  std::unique_ptr<AirportFilterControls> controls_;
  QFont boldFont_;
  QImage strip_;
  QRect body_;
  QRect stripRect_;
  QRect listRect_;
  ListRows rows_;
};

// The "Nearest-Airport" page as the shell shows it: this panel while the page is up.
std::unique_ptr<Page> MakeNearestPage(PanelHost& host);

}  // namespace kestra
