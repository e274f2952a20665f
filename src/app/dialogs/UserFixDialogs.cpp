/*
 * Shows the user-fix list and its editor as modal Qt dialogs on top of UserFixListForm and
 * UserFixEditor, which do the checking and storing. The list dialog asks its form for an editor,
 * runs it in a CUserFixEditDialog and refills itself when that ends with OK. Confirming or
 * deleting passes the change to the form classes at once; saving waits until the list dialog
 * closes. Both dialogs hold their form by reference, so it must outlive them.
 */
#include "app/dialogs/UserFixDialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "display/common/qt/TouchLayout.h"
#include "core/StringTable.h"
#include "display/common/qt/IdentifierCompleter.h"
#include "display/common/qt/QtDisplay.h"
#include "display/common/qt/ScreenMetrics.h"

namespace kestra {

namespace {

// Hundredths of a minute read as decimals: 4.02' shows "02", not "2".
class HundredthsBox : public QSpinBox {
 public:
  using QSpinBox::QSpinBox;

 protected:
  // Changes the shown text only; value() still returns the plain number. 2 gives "02", 10 gives
  // "10", and a negative such as -5 keeps its sign without padding.
  QString textFromValue(int value) const override {
    return value >= 0 && value < 10 ? QString("0%1").arg(value) : QString::number(value);
  }
};

// The parent owns the returned box. `digits` affects the width alone, not the values accepted.
QSpinBox* CoordinateBox(QWidget* parent, int id, int digits, bool hundredths) {
  QSpinBox* box = hundredths ? new HundredthsBox(parent) : new QSpinBox(parent);
  box->setObjectName(touch::ControlName(id));
  // Wider than the field's range: a wrong number gets the range message on OK.
  box->setRange(-999, 9999);
  box->setButtonSymbols(QAbstractSpinBox::NoButtons);
  box->setAlignment(Qt::AlignRight);
  // Room for one digit more than the field needs, plus 20 pixels: three degree digits are measured
  // as "0000".
  box->setMinimumWidth(box->fontMetrics().horizontalAdvance(QString(digits + 1, '0')) + 20);
  return box;
}

// The order of the two entries matters: Show and Fields take index 1 as 'S' or 'W' and index 0 as
// 'N' or 'E'.
QComboBox* HemisphereBox(QWidget* parent, int id, const char* first, const char* second) {
  auto* box = new QComboBox(parent);
  box->setObjectName(touch::ControlName(id));
  box->addItem(first);
  box->addItem(second);
  return box;
}

// Blocks until the message is dismissed, so callers can move the focus or close afterwards.
void ShowStop(QWidget* parent, const std::string& text) {
  QMessageBox::critical(parent, FromEngine(LoadString(strings::kError)), FromEngine(text));
}

}  // namespace

// --- editor ---------------------------------------------------------------------------------

CUserFixEditDialog::CUserFixEditDialog(UserFixEditor& editor, QWidget* parent) : QDialog(parent), editor_(editor) {
  setObjectName("CUserFixEditDialog");
  setWindowTitle("User-Fix Edit Dialog");
  auto* layout = new QVBoxLayout(this);
  auto* group = new QGroupBox("User-Fix Info", this);
  auto* grid = new QGridLayout(group);
  name_ = new QLineEdit(group);
  name_->setObjectName(touch::ControlName(1126));
  IdentifierCompleter::Attach(name_, {});  // a new name: capitals, nothing to offer
  vrp_ = new QCheckBox("VRP", group);
  vrp_->setObjectName(touch::ControlName(1196));
  grid->addWidget(new QLabel("Name:", group), 0, 0);
  grid->addWidget(name_, 0, 1, 1, 3);
  grid->addWidget(vrp_, 0, 4);

  // The three arrays run in parallel: degrees, minutes, hundredths. Show and Fields rely on the
  // same order in lat_ and lon_.
  const int latIds[] = {1120, 1121, 1122};
  const int lonIds[] = {1123, 1124, 1125};
  const int digits[] = {3, 2, 2};
  grid->addWidget(new QLabel("Latitude (deg & min.mm)", group), 1, 0, 1, 5);
  grid->addWidget(new QLabel("Longitude (deg & min.mm)", group), 3, 0, 1, 5);
  for (int i = 0; i < 3; ++i) {
    // The last box of each row holds the hundredths and gets the leading zero.
    lat_[i] = CoordinateBox(group, latIds[i], digits[i], i == 2);
    lon_[i] = CoordinateBox(group, lonIds[i], digits[i], i == 2);
    grid->addWidget(lat_[i], 2, i);
    grid->addWidget(lon_[i], 4, i);
  }
  latHemisphere_ = HemisphereBox(group, 1134, "N", "S");
  lonHemisphere_ = HemisphereBox(group, 1135, "E", "W");
  grid->addWidget(latHemisphere_, 2, 3);
  grid->addWidget(lonHemisphere_, 4, 3);
  layout->addWidget(group);

  layout->addWidget(touch::OkCancelButtons(this));
  // The controls must all exist by now, because Show writes to each of them.
  Show(editor_.Initial());
  touch::EnlargeControls(this);
  name_->setFocus();
  // With the whole name selected, the first key typed replaces "<AUTO>" or the old name.
  name_->selectAll();
}

// Any hemisphere letter other than 'S' or 'W' selects the first entry, north or east.
void CUserFixEditDialog::Show(const UserFixFields& f) {
  name_->setText(FromEngine(f.name));
  vrp_->setChecked(f.vrp);
  const int lat[] = {f.latDegrees, f.latMinutes, f.latHundredths};
  const int lon[] = {f.lonDegrees, f.lonMinutes, f.lonHundredths};
  for (int i = 0; i < 3; ++i) {
    lat_[i]->setValue(lat[i]);
    lon_[i]->setValue(lon[i]);
  }
  latHemisphere_->setCurrentIndex(f.latHemisphere == 'S' ? 1 : 0);
  lonHemisphere_->setCurrentIndex(f.lonHemisphere == 'W' ? 1 : 0);
}

// Gives the raw contents: the name is untrimmed and numbers may be out of range, since
// UserFixEditor::Confirm does the checking.
UserFixFields CUserFixEditDialog::Fields() const {
  UserFixFields f;
  f.name = ToEngine(name_->text());
  f.vrp = vrp_->isChecked();
  f.latDegrees = lat_[0]->value();
  f.latMinutes = lat_[1]->value();
  f.latHundredths = lat_[2]->value();
  f.lonDegrees = lon_[0]->value();
  f.lonMinutes = lon_[1]->value();
  f.lonHundredths = lon_[2]->value();
  f.latHemisphere = latHemisphere_->currentIndex() == 1 ? 'S' : 'N';
  f.lonHemisphere = lonHemisphere_->currentIndex() == 1 ? 'W' : 'E';
  return f;
}

// Returning without QDialog::accept() is what keeps the dialog open after an error, with the
// entries intact. On success the fix is already stored when the confirmation appears.
void CUserFixEditDialog::accept() {
  std::string added;
  if (std::string error = editor_.Confirm(Fields(), added); !error.empty()) {
    ShowStop(this, error);
    name_->setFocus();
    return;
  }
  QMessageBox::information(this, windowTitle(), FromEngine(added));
  QDialog::accept();
}

// --- list -----------------------------------------------------------------------------------

CUserFixListDialog::CUserFixListDialog(UserFixListForm& form, QWidget* parent) : QDialog(parent), form_(form) {
  setObjectName("CUserFixListDialog");
  setWindowTitle("User-Fix List Dialog");
  auto* layout = new QHBoxLayout(this);
  list_ = new QListWidget(this);
  list_->setObjectName(touch::ControlName(1127));
  layout->addWidget(list_, 1);
  auto* side = new QVBoxLayout;
  auto* add = new QPushButton("&New...", this);
  add->setObjectName(touch::ControlName(1128));
  edit_ = new QPushButton("&Edit...", this);
  edit_->setObjectName(touch::ControlName(1130));
  delete_ = new QPushButton("&Delete", this);
  delete_->setObjectName(touch::ControlName(1129));
  auto* close = new QPushButton("Close", this);
  close->setObjectName("c2");
  for (QPushButton* button : {add, edit_, delete_}) side->addWidget(button);
  auto* hint = new QLabel(FromEngine(MapFixHint(HasTouchScreen())), this);
  hint->setWordWrap(true);
  side->addWidget(hint);
  side->addStretch(1);
  side->addWidget(close);
  layout->addLayout(side);
  connect(add, &QPushButton::clicked, this, &CUserFixListDialog::NewFix);
  connect(edit_, &QPushButton::clicked, this, &CUserFixListDialog::EditSelected);
  connect(delete_, &QPushButton::clicked, this, &CUserFixListDialog::DeleteSelected);
  // Accepting ends in done(), where the fixes are saved.
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
  connect(list_, &QListWidget::itemSelectionChanged, this, &CUserFixListDialog::FollowSelection);
  connect(list_, &QListWidget::itemDoubleClicked, this, &CUserFixListDialog::EditSelected);
  // Also sets the first enabled state of Edit and Delete, so both buttons must have been created.
  Refill();
  touch::EnlargeControls(this);
  // Opens at least 420 by 360 pixels, so that a short or empty list still gets a usable window.
  resize(std::max(sizeHint().width(), 420), std::max(sizeHint().height(), 360));
}

// Rebuilds the list from the document, since an edit may have renamed a fix or changed the order.
// The selection goes back to the first row.
void CUserFixListDialog::Refill() {
  list_->clear();
  for (const std::string& name : form_.Names()) list_->addItem(FromEngine(name));
  if (list_->count() > 0) list_->setCurrentRow(0);
  // Called directly so that the buttons are also right for an empty list, where no row gets
  // selected.
  FollowSelection();
}

void CUserFixListDialog::FollowSelection() {
  const bool any = list_->count() > 0 && list_->currentItem();
  edit_->setEnabled(any);
  delete_->setEnabled(any);
}

// The editor is taken by value: this copy lives until exec() returns, as the dialog refers to it
// throughout.
bool CUserFixListDialog::RunEditor(UserFixEditor editor) {
  CUserFixEditDialog dialog(editor, this);
  touch::FitToScreen(&dialog);
  return dialog.exec() == QDialog::Accepted;
}

void CUserFixListDialog::EditSelected() {
  if (!list_->currentItem()) return;
  // The row's text is the fix's name and serves as the lookup key. No editor comes back when the
  // document has no such fix, and the click then does nothing.
  std::optional<UserFixEditor> editor = form_.Edit(ToEngine(list_->currentItem()->text()));
  if (editor && RunEditor(*editor)) Refill();
}

void CUserFixListDialog::NewFix() {
  // A cancelled editor stores nothing, so the list and its selection are left alone.
  if (RunEditor(form_.NewFix())) Refill();
}

void CUserFixListDialog::DeleteSelected() {
  if (!list_->currentItem()) return;
  // A refused deletion shows the document's reason and leaves the list unchanged.
  if (std::string error = form_.Delete(ToEngine(list_->currentItem()->text())); !error.empty()) {
    ShowError(error);
    return;
  }
  Refill();
}

void CUserFixListDialog::ShowError(const std::string& text) { ShowStop(this, text); }

// The Close button, Escape and the window's close button all end here, so each of them saves. A
// failed save is reported, but the dialog still closes.
void CUserFixListDialog::done(int result) {
  // Written now, not only at exit, so a fix made in flight survives a crash.
  if (std::string error = form_.Save(); !error.empty()) ShowError(error);
  QDialog::done(result);
}

}  // namespace kestra
