/*
 * Builds the three tabbed pages from an AirportInfo and reports the runway end picked with "Goto".
 * The overview and frequency texts are set once during construction, while the runway fields are
 * refilled whenever the selection in the list changes. GoTo() stores the chosen end and then
 * accepts the dialog, so a caller reads ChosenRunwayEnd() after the dialog has closed. The sheet
 * holds a reference to the AirportInfo, which must therefore be valid and outlive it.
 */
#include "app/dialogs/CAirportSheet.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "display/common/qt/TouchLayout.h"
#include "core/StringTable.h"
#include "display/common/qt/QtDisplay.h"

namespace kestra {

namespace {

// Record texts break lines with "\r\n".
QString Lines(const std::string& text) { return FromEngine(text).replace("\r\n", "\n"); }

// The object name is derived from the numeric id, so each id should stay unique within its page.
// The text can be selected with the mouse for copying.
QLabel* Value(QWidget* parent, int id, const std::string& text = {}) {
  auto* label = new QLabel(FromEngine(text), parent);
  label->setObjectName(touch::ControlName(id));
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  return label;
}

QPlainTextEdit* ReadOnlyText(QWidget* parent, int id, const std::string& text) {
  auto* edit = new QPlainTextEdit(Lines(text), parent);
  edit->setObjectName(touch::ControlName(id));
  edit->setReadOnly(true);
  return edit;
}

}  // namespace

CAirportSheet::CAirportSheet(const AirportInfo& info, const QString& fontFace, int baseFontPx, QWidget* parent)
    : QDialog(parent), info_(info) {
  setObjectName("CAirportSheet");
  setWindowTitle(FromEngine(LoadString(strings::kAirportInfoTitle)));
  auto* layout = new QVBoxLayout(this);
  tabs_ = new QTabWidget(this);
  tabs_->setObjectName("airportPages");
  tabs_->addTab(touch::Scrollable(MakeOverview()), "Overview");
  // MakeComm() sets comm_, which the tab handler connected below dereferences, so the page has to
  // exist before that connection is made.
  tabs_->addTab(MakeComm(fontFace, baseFontPx), "Comm");
  tabs_->addTab(touch::Scrollable(MakeRunway()), "Runway");
  layout->addWidget(tabs_, 1);
  layout->addWidget(touch::OkCancelButtons(this));
  // No text of the frequency page is highlighted when it comes up.
  connect(tabs_, &QTabWidget::currentChanged, this, [this] {
    // Clearing the selection on a copy of the cursor changes nothing in the editor until the copy
    // is set back.
    QTextCursor cursor = comm_->textCursor();
    cursor.clearSelection();
    comm_->setTextCursor(cursor);
  });
  // Comes last, when the pages and the buttons are already children of the sheet.
  touch::EnlargeControls(this);
}

QWidget* CAirportSheet::MakeOverview() {
  auto* page = new QWidget;
  page->setObjectName("CAirportDialog");
  const airport_info::Overview o = airport_info::OverviewOf(info_.Record());
  auto* form = new QFormLayout(page);
  form->addRow("Name:", Value(page, 1043, o.name));
  form->addRow("ID:", Value(page, 1044, o.ident));
  auto* position = new QGridLayout;
  position->addWidget(Value(page, 1029, o.latitude), 0, 0);
  position->addWidget(Value(page, 1030, o.longitude), 0, 1);
  form->addRow("Position:", position);
  form->addRow("Elevation:", Value(page, 1138, o.elevation));
  form->addRow("Info:", ReadOnlyText(page, 1070, o.info));
  return page;
}

QWidget* CAirportSheet::MakeComm(const QString& fontFace, int baseFontPx) {
  // Created without a parent; the tab widget takes ownership when the constructor adds the page.
  comm_ = ReadOnlyText(nullptr, 1028, airport_info::FrequencyText(info_.Details()));
  comm_->setObjectName(touch::ControlName(1028));
  QFont font(fontFace);
  // The size is given in pixels, so the text keeps the height the caller worked out, whatever the
  // screen's resolution.
  font.setPixelSize(baseFontPx);
  font.setWeight(QFont::Normal);
  font.setStyleHint(QFont::SansSerif);
  comm_->setFont(font);
  // FrequencyText() puts a tab between the short name and the display name. A stop six capital Ms
  // wide lines up the second column as long as the short names are narrower than that.
  comm_->setTabStopDistance(QFontMetricsF(font).horizontalAdvance("MMMMMM"));
  // A long line scrolls sideways instead of breaking, which keeps the columns intact.
  comm_->setLineWrapMode(QPlainTextEdit::NoWrap);
  return comm_;
}

QWidget* CAirportSheet::MakeRunway() {
  auto* page = new QWidget;
  page->setObjectName("CAirportRunwayDialog");
  auto* form = new QFormLayout(page);
  auto* choose = new QHBoxLayout;
  runwayEnds_ = new QComboBox(page);
  runwayEnds_->setObjectName(touch::ControlName(1041));
  goTo_ = new QPushButton("Goto", page);
  goTo_->setObjectName(touch::ControlName(1042));
  // In a dialog a push button is auto-default unless told otherwise, so Enter could press "Goto"
  // and end the sheet with an approach.
  goTo_->setAutoDefault(false);
  goTo_->setEnabled(!info_.ApproachChoiceDisabled());
  choose->addWidget(runwayEnds_, 1);
  choose->addWidget(goTo_);
  form->addRow("Select Runway:", choose);
  surface_ = Value(page, 1045);
  length_ = Value(page, 1046);
  width_ = Value(page, 1047);
  elevation_ = Value(page, 1048);
  runwayInfo_ = ReadOnlyText(page, 1049, {});
  form->addRow("Surface:", surface_);
  form->addRow("Length:", length_);
  form->addRow("Width:", width_);
  form->addRow("Elevation:", elevation_);
  form->addRow("Info:", runwayInfo_);
  for (const std::string& end : airport_info::RunwayEnds(info_.Details())) runwayEnds_->addItem(FromEngine(end));
  // Adding the first item to an empty combo box selects it. Clearing that before the signal is
  // connected leaves the fields blank until an end is picked, and lets a later choice of item 0
  // count as a change.
  runwayEnds_->setCurrentIndex(-1);
  connect(runwayEnds_, &QComboBox::currentIndexChanged, this, &CAirportSheet::ShowRunwayEnd);
  connect(goTo_, &QPushButton::clicked, this, &CAirportSheet::GoTo);
  // Runs after the connection, so that selecting the end also fills the fields through
  // ShowRunwayEnd(). A name missing from the list leaves nothing selected.
  if (!info_.Preselected().empty()) {
    const int item = runwayEnds_->findText(FromEngine(info_.Preselected()), Qt::MatchExactly);
    if (item >= 0) runwayEnds_->setCurrentIndex(item);
  }
  return page;
}

// The item number is passed on as it is, because the list was filled in the order of RunwayEnds().
// An index of -1, meaning no selection, leaves the fields as they are.
void CAirportSheet::ShowRunwayEnd(int item) {
  if (item < 0 || !info_.Details()) return;
  const airport_info::RunwayEnd end =
      airport_info::RunwayEndOf(*info_.Details(), static_cast<size_t>(item), info_.Elevation());
  surface_->setText(FromEngine(end.surface));
  length_->setText(FromEngine(end.length));
  width_->setText(FromEngine(end.width));
  elevation_->setText(FromEngine(end.elevation));
  runwayInfo_->setPlainText(Lines(end.info));
}

void CAirportSheet::GoTo() {
  // Without a selected end the button does nothing and the sheet stays open.
  if (runwayEnds_->currentIndex() < 0) return;
  // Stored before accept(), since an accepted sheet with an empty end means that it was closed
  // with OK and no approach is wanted.
  chosenEnd_ = ToEngine(runwayEnds_->currentText());
  accept();
}

}  // namespace kestra
