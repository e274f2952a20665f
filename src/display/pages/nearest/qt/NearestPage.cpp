/*
 * Draws the tabbed nearest list and turns keys and touches into changes of the model. Draw paints
 * a cached image of the tab strip, then DrawBody, which on the airport tab first places the filter
 * controls and then hands the rest to DrawList; that refreshes the model and paints its rows. A
 * null strip_ means the strip must be rendered again, so each tab change clears it and drops the
 * controls with it. The rectangles and row layout left by the last draw are what OnClick tests
 * touches against.
 */
#include "display/pages/nearest/qt/NearestPage.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QIntValidator>
#include <QLineEdit>
#include <QStyle>
#include <QWidget>
#include <cstdio>

#include "core/Numbers.h"
#include "core/StringTable.h"
#include "display/common/qt/QtDisplay.h"
#include "display/lists/qt/PanelPage.h"

namespace kestra {

namespace {

constexpr QRgb kHighlight = qRgb(255, 255, 0);

// Bearings are padded to three digits and distances rounded to one decimal: 7 becomes "007" and
// 12.34 becomes "12.3".
std::string CellText(const NearestRow& row, NearestColumn column, int number) {
  char text[32];
  switch (column) {
    case NearestColumn::kNumber: return std::to_string(number);
    case NearestColumn::kName: return row.name;
    case NearestColumn::kIdentifier: return row.identifier;
    case NearestColumn::kBearing:
      if (row.bearing < 0) return "---";  // a target without a bearing
      std::snprintf(text, sizeof text, "%03d", row.bearing);
      return text;
    case NearestColumn::kDistance: std::snprintf(text, sizeof text, "%.1f", row.distance); return text;
    case NearestColumn::kDirection: return DirectionFromNavaid(row.bearing);
  }
  return {};
}

// Scales a length given in 1/96 inch to pixels, rounding down: 5 at 120 dots per inch is 600 / 96
// = 6.
int InchUnits(int dotsPerInch, int ninetySixths) { return ninetySixths * dotsPerInch / 96; }

}  // namespace

// --- the airport filters ----------------------------------------------------------------------

AirportFilterControls::AirportFilterControls(PanelHost& host) : host_(host) {
  QWidget* parent = host.ControlParent();
  // The stored filter fills the controls here, and the destructor writes it back, so the choice
  // survives the controls being deleted on a tab change.
  const AirportFilter stored = AirportFilter::Read(host.Settings());
  includeUser_ = new QCheckBox(FromEngine(LoadString(strings::kIncludeUserAirports)), parent);
  includeUser_->setObjectName(QString("c%1").arg(kIncludeUserId));
  hardSurface_ = new QCheckBox(FromEngine(LoadString(strings::kHardSurfaceOnly)), parent);
  hardSurface_->setObjectName(QString("c%1").arg(kHardSurfaceId));
  minLength_ = new QLineEdit(parent);
  minLength_->setObjectName(QString("c%1").arg(kMinLengthId));
  // The edit owns its validator, which is deleted with it.
  minLength_->setValidator(new QIntValidator(0, 99999, minLength_));
  includeUser_->setChecked(stored.includeUser);
  hardSurface_->setChecked(stored.hardSurfaceOnly);
  minLength_->setText(QString::number(stored.minRunwayFt));
  for (QCheckBox* box : {includeUser_, hardSurface_}) {
    // The direction keys stay with the list.
    box->setFocusPolicy(Qt::NoFocus);
    QPalette palette = box->palette();
    // The list's own text colour: the airport red on the list's blue read at 1.5:1.
    palette.setColor(QPalette::WindowText, SchemeColor(host.Colors(), "nav.text"));
    box->setPalette(palette);
  }
  minLength_->setFocusPolicy(Qt::ClickFocus);
  // Leaving the edit gives the focus back to the parent, so that the next keys no longer go into
  // the text.
  QObject::connect(minLength_, &QLineEdit::editingFinished, parent, [parent] { parent->setFocus(); });
  QObject::connect(includeUser_, &QCheckBox::toggled, parent, [this] { SyncEnabled(); });
  // The boxes were ticked before the signal was connected, so the enabled state has to be set once
  // by hand.
  SyncEnabled();
  // Qt leaves a child hidden when it is created under a parent that is already visible, until show
  // is called.
  for (QWidget* w : std::initializer_list<QWidget*>{includeUser_, hardSurface_, minLength_}) w->show();
}

AirportFilterControls::~AirportFilterControls() {
  // Has to come before the deletes, because Current reads the widgets.
  Current().Write(host_.Settings());
  delete includeUser_;
  delete hardSurface_;
  delete minLength_;
}

AirportFilter AirportFilterControls::Current() const {
  AirportFilter filter;
  filter.includeUser = includeUser_->isChecked();
  filter.hardSurfaceOnly = hardSurface_->isChecked();
  int length = 0;
  // Empty or unreadable text counts as 0, which sets no minimum length.
  filter.minRunwayFt = TryParseInt(ToEngine(minLength_->text()), length) && length > 0 ? length : 0;
  return filter;
}

// Only the enabled state changes here; Current reads the two controls either way, so their values
// are kept while they are greyed.
void AirportFilterControls::SyncEnabled() {
  hardSurface_->setEnabled(!includeUser_->isChecked());
  minLength_->setEnabled(!includeUser_->isChecked());
}

void AirportFilterControls::Place(int left, int top, int width, int rowHeight, int indent, const QFont& font) {
  const int x = left + indent;
  const int w = std::max(1, width - indent);
  for (QWidget* wdg : std::initializer_list<QWidget*>{includeUser_, hardSurface_, minLength_}) wdg->setFont(font);
  includeUser_->setGeometry(x, top, w, rowHeight);
  hardSurface_->setGeometry(x, top + rowHeight, w, rowHeight);
  // The length label is drawn by the page; the edit follows it.
  QFontMetrics metrics(font);
  // Measured in the same font and text as the label that DrawBody paints, so the edit starts 6
  // pixels after it.
  const int labelWidth = metrics.horizontalAdvance(FromEngine(LoadString(strings::kMinRunwayLength))) + 6;
  // The width is 50/96 inch, cut to the room left but at least one pixel: at 96 dots per inch, 64
  // free pixels give 50 and 24 give 24.
  const int editWidth = std::min(InchUnits(host_.DotsPerInch(), 50), std::max(1, w - labelWidth));
  minLength_->setGeometry(x + labelWidth, top + 2 * rowHeight, editWidth, rowHeight);
}

// --- the page ---------------------------------------------------------------------------------

NearestPage::NearestPage(int page, PanelHost& host, QSize client) : ListPanel(page, host) { CreateFonts(client); }

NearestPage::~NearestPage() = default;

void NearestPage::CreateFonts(QSize client) {
  ListPanel::CreateFonts(client);
  boldFont_ = MakePanelFont(1.0, 700, false);
  const QRect panel = PanelRect();
  // QRect::bottom is the last row inside, hence the + 1: a panel from 0 with height 200 and a line
  // height of 20 puts the strip at 180 and leaves the body rows 0 to 179.
  stripRect_ = QRect(panel.left(), panel.bottom() + 1 - metrics_.lineHeight, panel.width(), metrics_.lineHeight);
  body_ = QRect(panel.left(), panel.top(), panel.width(), panel.height() - metrics_.lineHeight);
  std::vector<int> widths;
  QFontMetrics bold(boldFont_);
  // Measured in bold, the font of the selected tab, so the cells keep their width whichever tab is
  // selected.
  for (const std::string& name : model_.Strip().Names()) widths.push_back(bold.horizontalAdvance(FromEngine(name)) + 10);
  model_.Strip().SetWidths(std::move(widths));
  strip_ = QImage();
  // Selecting the same tab again drops the controls, which still have the old font, but also
  // restarts the list's radius and selection. On construction no tab is selected yet, so this is
  // skipped.
  if (model_.SelectedTab() >= 0) SelectTab(model_.SelectedTab());
}

int NearestPage::ControlRowHeight() const {
  const QStyle* style = host_.ControlParent()->style();
  const int mark = style->pixelMetric(QStyle::PM_IndicatorHeight);
  // A row must hold the check mark as well as the text, so the taller of the two decides.
  return std::max(mark, metrics_.lineHeight);
}

// Dropping the controls also stores their filter; the next draw of the airport tab creates new
// ones that read it back.
void NearestPage::SelectTab(int tab) {
  // A new list each time: the airport list's controls go with the old one.
  controls_.reset();
  model_.SelectTab(tab);
  strip_ = QImage();
}

void NearestPage::RenderStrip() {
  // Must come before the image is made, because SelectTab sets strip_ to null.
  if (model_.SelectedTab() < 0) SelectTab(0);
  // At least one pixel each way, since an image of size zero is null: it could not be painted on,
  // and each Draw would render it again.
  strip_ = QImage(stripRect_.size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
  const ColorTable& colors = host_.Colors();
  QPainter p(&strip_);
  p.fillRect(strip_.rect(), SchemeColor(colors, "map.background"));
  const auto& names = model_.Strip().Names();
  const auto& widths = model_.Strip().Widths();
  int x = -model_.Strip().Scroll();
  p.setPen(QPen(SchemeColor(colors, "nav.border"), 2));
  for (size_t i = 0; i < names.size() && i < widths.size(); ++i) {
    QRect cell(x, 0, widths[i], strip_.height());
    p.fillRect(cell, SchemeColor(colors, "nav.background"));
    p.setFont(static_cast<int>(i) == model_.SelectedTab() ? boldFont_ : font_);
    p.setPen(SchemeColor(colors, "nav.text"));
    p.drawText(cell, Qt::AlignCenter | Qt::TextSingleLine, FromEngine(names[i]));
    p.setPen(QPen(SchemeColor(colors, "nav.border"), 2));
    p.drawLine(cell.right() + 1, 0, cell.right() + 1, strip_.height());
    x += widths[i];
  }
  p.drawLine(0, 1, strip_.width(), 1);
}

void NearestPage::Draw(QPainter& p) {
  // On the first draw this also selects the first tab, so DrawBody already finds the airport tab
  // and shows its controls.
  if (strip_.isNull()) RenderStrip();
  p.drawImage(stripRect_.topLeft(), strip_);
  DrawBody(p, body_);
}

void NearestPage::DrawBody(QPainter& p, QRect body) {
  const ColorTable& colors = host_.Colors();
  p.fillRect(body, SchemeColor(colors, "nav.background"));
  // The other tabs pass these defaults on; the search looks at the filter only for airports.
  AirportFilter filter;
  QRect list = body;
  if (model_.SelectedTab() == kTabAirport) {
    const int rowHeight = ControlRowHeight();
    const int indent = InchUnits(host_.DotsPerInch(), 5);
    if (!controls_) controls_ = std::make_unique<AirportFilterControls>(host_);
    controls_->Place(body.left(), body.top(), body.width(), rowHeight, indent, font_);
    controls_->SyncEnabled();
    filter = controls_->Current();
    p.setFont(font_);
    p.setPen(SchemeColor(colors, "nav.text"));
    p.drawText(QRect(body.left() + indent, body.top() + 2 * rowHeight, body.width() - indent, rowHeight),
               Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, FromEngine(LoadString(strings::kMinRunwayLength)));
    // The controls take two rows and the length label with its edit the third; the list starts 2
    // pixels below them.
    list.setTop(body.top() + 3 * rowHeight + 2);
  }
  DrawList(p, list, filter);
}

void NearestPage::DrawList(QPainter& p, QRect area, const AirportFilter& filter) {
  // Kept with rows_ so that OnClick maps a touch to the rows as they were last drawn.
  listRect_ = area;
  rows_ = ListRows::Fit(area.height(), metrics_.lineHeight);
  if (model_.SelectedTab() == kTabTraffic) {
    std::vector<NearestRow> rows;
    // The altitude goes into the name field, where the traffic tab's columns show it. The key
    // stays empty, so a selected target gives no key in GetSelection.
    for (const TrafficListRow& t : host_.TrafficRows(static_cast<size_t>(std::max(0, rows_.count))))
      rows.push_back({t.distance, t.name, {}, t.altitude, t.bearingMag});
    model_.RefreshTraffic(std::move(rows), rows_.count);
  } else if (NavDatabase* database = host_.Database()) {
    model_.Refresh(*database, host_.CurrentPosition(), rows_.count, filter, host_.UserFixList(),
                   [this](double trueDeg) { return host_.TrackMagnetic(trueDeg); }, host_.Unit());
  }
  const ColorTable& colors = host_.Colors();
  const QColor background = SchemeColor(colors, "nav.background");
  const QColor text = SchemeColor(colors, "nav.text");
  const QPen border(SchemeColor(colors, "nav.border"), 2);
  const QPen highlight(QColor(kHighlight), 2);
  const auto& layout = LayoutForTab(model_.SelectedTab());
  std::vector<int> percents;
  for (const auto& column : layout.columns) percents.push_back(column.percent);
  const std::vector<int> widths = ColumnWidths(area.width(), percents);
  // Without a database the search tabs are not refreshed, and these are the rows the last search
  // left.
  const auto& found = model_.Rows();
  p.setFont(font_);
  // Runs over the rows that fit, not those found, so a short list is filled up with empty frames.
  for (int k = 0; k < rows_.count; ++k) {
    const QRect row(area.left(), area.top() + rows_.topMargin + k * metrics_.lineHeight, area.width(), metrics_.lineHeight);
    // The model's selected row is 0 even for an empty list; the second test keeps an empty frame
    // from being highlighted.
    const bool selected = k == model_.SelectedRow() && k < static_cast<int>(found.size());
    p.setPen(selected ? highlight : border);
    // The selected row swaps the two colours: the text colour fills it and the background colour
    // writes in it.
    p.setBrush(selected ? text : background);
    p.drawRect(row.adjusted(1, 1, -1, -1));
    if (k >= static_cast<int>(found.size())) continue;
    int x = row.left();
    int before = 0;
    // before adds up the percentages already drawn; a column that would start at 100 or more lies
    // outside the row and is left out.
    for (size_t c = 0; c < layout.columns.size() && before < 100; ++c) {
      const QRect cell(x, row.top(), widths[c], row.height());
      const NearestColumn column = layout.columns[c].column;
      const bool leftAligned = column == NearestColumn::kName || column == NearestColumn::kIdentifier;
      const int align = (column == NearestColumn::kNumber ? Qt::AlignHCenter : leftAligned ? Qt::AlignLeft : Qt::AlignRight) |
                        Qt::AlignVCenter | Qt::TextSingleLine;
      // Has to stay above the next declaration, whose string hides the colour of the same name.
      p.setPen(selected ? background : text);
      const QString text = FromEngine(CellText(found[k], column, k + 1));
      if (column == NearestColumn::kNumber) {
        // Two digits use the narrow column's whole width.
        p.drawText(cell, align | Qt::TextDontClip, text);
      } else {
        const QRect inset = cell.adjusted(2, 0, -2, 0);
        // A long name ends in an ellipsis rather than in the middle of a letter.
        const bool elide = column == NearestColumn::kName || column == NearestColumn::kIdentifier;
        p.drawText(inset, align, elide ? p.fontMetrics().elidedText(text, Qt::ElideRight, std::max(0, inset.width())) : text);
      }
      p.setPen(selected ? highlight : border);
      if (c + 1 < layout.columns.size()) p.drawLine(cell.right(), row.top() + 1, cell.right(), row.bottom() - 1);
      before += layout.columns[c].percent;
      x += widths[c];
    }
  }
  // The painter belongs to the caller, so the row fill must not carry over to shapes drawn later.
  p.setBrush(Qt::NoBrush);
}

bool NearestPage::OnKey(int code) {
  const int before = model_.SelectedTab();
  const bool used = model_.OnKey(code);
  // The tab is compared rather than the result, because Left on the first tab counts as used yet
  // changes nothing, and the controls should then stay.
  if (model_.SelectedTab() != before) {
    controls_.reset();
    strip_ = QImage();
  }
  return used;
}

bool NearestPage::OnCommand(int id) {
  if (!controls_ || (id != AirportFilterControls::kHardSurfaceId && id != AirportFilterControls::kIncludeUserId))
    return false;
  controls_->SyncEnabled();
  return true;
}

std::string NearestPage::GetSelection(int& extra) const {
  // Set for each selection: a row from this page carries no altitude for the caller.
  extra = kNoAltitude;
  return model_.SelectedKey();
}

bool NearestPage::OnClick(unsigned flags, int x, int y) {
  if (listRect_.contains(x, y)) {
    const int row = rows_.RowAt(y - listRect_.top(), metrics_.lineHeight);
    // SelectRow checks only the rows on screen, so the found rows are tested here: with 3 found
    // and 10 visible, a touch on index 4 selects nothing.
    if (row >= 0 && row < static_cast<int>(model_.Rows().size()) && model_.SelectRow(row)) return true;
  }
  if (flags != kNoClickFlags && stripRect_.contains(x, y)) {
    const int before = model_.SelectedTab();
    // A tab change still returns false, since true means that a row was selected; the change shows
    // through the full repaint that the model has noted.
    if (model_.ClickStrip(x - stripRect_.left()) && model_.SelectedTab() != before) {
      controls_.reset();
      strip_ = QImage();
    }
  }
  return false;
}

QRect NearestPage::GetDirtyRect() {
  QRect dirty(body_.left(), body_.top(), body_.width(), stripRect_.bottom() + 1 - body_.top());
  // Taken before the test so that the flag is cleared on each tab. A second call without a new key
  // or tab change can therefore return a smaller rectangle.
  const bool full = model_.TakeFullRepaint();
  // When only the list has to follow the aircraft, the control rows are left out; setTop moves the
  // top edge and keeps the bottom.
  if (model_.SelectedTab() == kTabAirport && !full)
    dirty.setTop(body_.top() + 3 * ControlRowHeight() + 2 + InchUnits(host_.DotsPerInch(), 5));
  return dirty;
}

std::unique_ptr<Page> MakeNearestPage(PanelHost& host) {
  // The host is captured by reference, so it must outlive the returned page.
  return std::make_unique<PanelPage>(
      [&host](QSize client) { return std::make_unique<NearestPage>(kPageNearest, host, client); });
}

}  // namespace kestra
