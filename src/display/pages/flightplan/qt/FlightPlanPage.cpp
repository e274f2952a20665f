/*
 * Paints the flight-plan table and passes clicks to the list behind it. Each drawing fetches the
 * remaining route, has list_ lay it out for the panel's height, and paints the header and one row
 * per slot. That layout also takes in a pending key press and refreshes the slots that OnClick
 * picks from, so drawing changes the page's state.
 */
#include "display/pages/flightplan/qt/FlightPlanPage.h"

#include <ctime>

#include "core/StringTable.h"
#include "display/common/qt/QtDisplay.h"
#include "display/lists/qt/PanelPage.h"

namespace kestra {

namespace {

constexpr QRgb kHighlight = qRgb(255, 255, 0);
// "#", ident, DIST, ETE; ETA takes the rest.
constexpr int kColumnPercents[] = {10, 30, 20, 20};

std::tm LocalNow() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local;
}

}  // namespace

FlightPlanPage::FlightPlanPage(int page, PanelHost& host, QSize client) : ListPanel(page, host) { CreateFonts(client); }

void FlightPlanPage::CreateFonts(QSize client) {
  headerFont_ = MakePanelFont(1.2, 700, false);
  passedFont_ = MakePanelFont(1.0, 400, true);
  ListPanel::CreateFonts(client);
}

// The highlighted row's key, with its altitude in `extra`, as of the last layout or pick; the key
// is empty when no row is highlighted.
std::string FlightPlanPage::GetSelection(int& extra) const {
  extra = list_.SelectionAltitude();
  return list_.SelectionKey();
}

void FlightPlanPage::Draw(QPainter& p) {
  const std::vector<RouteRow> route = host_.RemainingRoute();
  const int dataRows = FlightPlanList::DataRows(panel_.height, metrics_.lineHeight);
  p.setFont(headerFont_);
  DrawRow(p, panel_.top, nullptr);
  const std::vector<PlanSlot> lines = list_.Layout(route, dataRows, LocalNow(), host_.Unit());
  int highlightTop = -1;
  for (size_t s = 0; s < lines.size(); ++s) {
    // Each row starts 2 px less than a line height below the one before, the same step SlotAt uses
    // to find the row under a click.
    const int top = panel_.top + (metrics_.lineHeight - 2) * static_cast<int>(s + 1);
    p.setFont(lines[s].passed ? passedFont_ : font_);
    DrawRow(p, top, &lines[s]);
    if (lines[s].highlighted) highlightTop = top;
  }
  // The frame waits until all rows are painted, because the row below the highlight overlaps it by
  // 2 px and would cover its lower edge.
  if (highlightTop >= 0) {
    p.setPen(QPen(QColor(kHighlight), 2));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRect(panel_.left, highlightTop + 2, panel_.width, metrics_.lineHeight).adjusted(1, 1, -1, -1));
  }
}

void FlightPlanPage::DrawRow(QPainter& p, int top, const PlanSlot* slot) {
  const ColorTable& colors = host_.Colors();
  const QColor background = SchemeColor(colors, "nav.background");
  const QColor text = SchemeColor(colors, "nav.text");
  const bool highlighted = slot && slot->highlighted;
  QRect row(panel_.left, top, panel_.width, metrics_.lineHeight + 2);
  // setTop moves only the upper edge, so a data row is one line height tall. With lines of 20, the
  // first one begins 20 px below the panel's top, just where SlotAt begins slot 0.
  if (slot) row.setTop(top + 2);
  const QPen pen = highlighted ? QPen(QColor(kHighlight), 2) : QPen(SchemeColor(colors, "nav.border"), 2);
  // A highlighted row swaps the text and background colours.
  p.fillRect(row, highlighted ? text : background);
  QString texts[5];
  if (!slot) {
    texts[1] = "ID";
    texts[2] = FromEngine(LoadString(strings::kDistHeader));
    texts[3] = FromEngine(LoadString(strings::kEteHeader));
    texts[4] = FromEngine(LoadString(strings::kEtaHeader));
  } else {
    texts[0] = FromEngine(slot->number);
    texts[1] = FromEngine(slot->ident);
    texts[2] = FromEngine(slot->distance);
    texts[3] = FromEngine(slot->ete);
    texts[4] = FromEngine(slot->eta);
  }
  int x = row.left();
  for (int c = 0; c < 5; ++c) {
    // Whole pixels only, with the remainder left to ETA: a panel 405 wide gives 40, 121, 81 and
    // 81, and ETA gets 82.
    const int width = c < 4 ? panel_.width * kColumnPercents[c] / 100 : row.right() + 1 - x;
    const QRect cell(x, row.top(), width, row.height());
    const int align = !slot ? Qt::AlignHCenter : c < 2 ? Qt::AlignLeft : Qt::AlignRight;
    p.setPen(highlighted ? background : text);
    p.drawText(cell.adjusted(2, 0, -2, 0), align | Qt::AlignVCenter | Qt::TextSingleLine, texts[c]);
    if (c < 4) {
      p.setPen(pen);
      // The divider lies inside the cell's right edge, so it takes no width from the next column.
      p.drawLine(cell.right(), row.top(), cell.right(), row.bottom() - 1);
    }
    x += width;
  }
  p.setPen(pen);
  p.setBrush(Qt::NoBrush);
  p.drawRect(row.adjusted(1, 1, 0, -1));
}

bool FlightPlanPage::OnClick(unsigned, int x, int y) {
  if (x < panel_.left || x >= panel_.Right()) return false;
  // SlotAt counts from the panel's top, hence the subtraction. A click on the header or an empty
  // slot picks nothing and returns false.
  return list_.Pick(FlightPlanList::SlotAt(y - panel_.top, metrics_.lineHeight));
}

std::unique_ptr<Page> MakeFlightPlanPage(PanelHost& host) {
  // The panel is made only when the page supplies a client size. The function holds `host` by
  // reference, so the host must outlive it.
  return std::make_unique<PanelPage>(
      [&host](QSize client) { return std::make_unique<FlightPlanPage>(kPageFlightPlan, host, client); });
}

}  // namespace kestra
