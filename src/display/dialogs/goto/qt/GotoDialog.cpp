/*
 * Puts a GotoForm on screen and carries text between it and the controls. The form must have been
 * prepared before construction and must outlive the dialog, which keeps a reference to it. Each
 * way of ending with a result first copies the fields back through ReadFields(), then asks the
 * form; an error leaves the dialog open. The caller finds the outcome in the form and in the
 * dialog's result code.
 */
#include "display/dialogs/goto/qt/GotoDialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/StringTable.h"
#include "display/common/qt/QtDisplay.h"

namespace kestra {

namespace {

QLineEdit* MakeField(QWidget* parent, int id) {
  auto* field = new QLineEdit(parent);
  field->setObjectName(QString("c%1").arg(id));
  return field;
}

QPushButton* MakeButton(const QString& text, QWidget* parent, int id) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(QString("c%1").arg(id));
  // Otherwise a focused button would take over as default, and Enter would press it instead of OK.
  button->setAutoDefault(false);
  return button;
}

}  // namespace

GotoDialog::GotoDialog(GotoForm& form, Services services, QWidget* parent)
    : QDialog(parent), form_(form), services_(std::move(services)) {
  setObjectName("GotoDialog");
  // Has to run before the fields are built, because it sets the identText shown below.
  form_.Open();
  // The title without the accelerator after its tab.
  std::string title = LoadString(form_.findMode ? strings::kFindTitle : strings::kGotoTitle);
  // A title without a tab stays whole, since find() then returns npos.
  title = title.substr(0, title.find('\t'));
  setWindowTitle(FromEngine(title));

  auto* grid = new QGridLayout;
  grid->addWidget(new QLabel("Navaid ID:", this), 0, 0);
  ident_ = MakeField(this, 1012);
  ident_->setText(FromEngine(form_.identText));
  grid->addWidget(ident_, 1, 0);
  auto* radialLabel = new QLabel("Radial:", this);
  radialLabel->setObjectName("c1202");
  radial_ = MakeField(this, 1013);
  radial_->setText(FromEngine(form_.radialText));
  auto* altitudeLabel = new QLabel("Alt (x00):", this);
  altitudeLabel->setObjectName("c1201");
  altitude_ = MakeField(this, 1199);
  altitude_->setText(FromEngine(form_.altitudeText));
  reciprocal_ = new QCheckBox("Reciprocal", this);
  // The box starts unticked whatever form_.reciprocal holds; ReadFields() overwrites that flag.
  reciprocal_->setObjectName("c1053");
  grid->addWidget(radialLabel, 0, 1);
  grid->addWidget(radial_, 1, 1);
  grid->addWidget(altitudeLabel, 0, 2);
  grid->addWidget(altitude_, 1, 2);
  grid->addWidget(reciprocal_, 2, 1);

  auto* ok = MakeButton("OK", this, 1);
  ok->setDefault(true);
  auto* cancel = MakeButton("Cancel", this, 2);
  find_ = MakeButton("Find...", this, 1076);
  dme_ = MakeButton("DME", this, kDmeResult);
  info_ = MakeButton("Info...", this, kInfoResult);
  auto* buttons = new QHBoxLayout;
  for (QPushButton* b : {ok, cancel, find_, dme_, info_}) buttons->addWidget(b);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addLayout(buttons);

  info_->setEnabled(form_.infoEnabled);
  // An empty std::function must not be called, so its button is disabled, and FindByName() tests
  // it again.
  find_->setEnabled(static_cast<bool>(services_.findByName));
  if (form_.findMode) {
    // Finding only moves the map there: no radial, altitude or DME.
    for (QWidget* w : {static_cast<QWidget*>(radialLabel), static_cast<QWidget*>(radial_),
                       static_cast<QWidget*>(altitudeLabel), static_cast<QWidget*>(altitude_),
                       static_cast<QWidget*>(reciprocal_), static_cast<QWidget*>(dme_)})
      w->hide();
    // Hidden fields still take part: ReadFields() copies them and Accept() checks them, with the
    // texts the form supplied.
    radial_->setEnabled(false);
    reciprocal_->setEnabled(false);
  }
  connect(ok, &QPushButton::clicked, this, &GotoDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &GotoDialog::reject);
  connect(find_, &QPushButton::clicked, this, &GotoDialog::FindByName);
  connect(info_, &QPushButton::clicked, this, [this] { EndWith(kInfoResult); });
  connect(dme_, &QPushButton::clicked, this, [this] { EndWith(kDmeResult); });
  // textEdited reports the user's typing and not setText(), so the upper-casing below does not
  // call this handler again.
  connect(ident_, &QLineEdit::textEdited, this, [this](const QString& text) {
    // Identifiers are upper case, however the pilot types them.
    if (text != text.toUpper()) {
      // setText() moves the cursor to the end; putting it back lets the pilot type in the middle
      // of an identifier.
      const int cursor = ident_->cursorPosition();
      ident_->setText(text.toUpper());
      ident_->setCursorPosition(cursor);
    }
    // Uses the field's present text, because `text` may still be in lower case.
    info_->setEnabled(form_.InfoEnabledFor(ToEngine(ident_->text())));
  });
  // Tab goes from the identifier to the altitude and then to the radial, although the radial
  // stands between them on screen.
  setTabOrder(ident_, altitude_);
  setTabOrder(altitude_, radial_);
  ident_->selectAll();
  ident_->setFocus();
}

void GotoDialog::ReadFields() {
  form_.identText = ToEngine(ident_->text());
  form_.radialText = ToEngine(radial_->text());
  form_.altitudeText = ToEngine(altitude_->text());
  form_.reciprocal = reciprocal_->isChecked();
}

void GotoDialog::accept() {
  ReadFields();
  if (std::string error = form_.Accept(); !error.empty()) {
    if (services_.showError) services_.showError(error);
    return;  // the dialog stays open for the correction
  }
  QDialog::accept();
}

// Checks the identifier alone: the radial and altitude reach the form as typed, neither checked
// nor normalised. The result code tells the caller which button ended the dialog.
void GotoDialog::EndWith(int result) {
  ReadFields();
  if (std::string error = form_.AcceptLookup(); !error.empty()) {
    if (services_.showError) services_.showError(error);
    return;
  }
  done(result);
}

void GotoDialog::FindByName() {
  if (!services_.findByName) return;
  const std::string found = services_.findByName();
  // A key has a two-character prefix that the field does not show. An empty or shorter answer, as
  // after a cancelled search, leaves the field unchanged.
  if (found.size() > 2) {
    ident_->setText(FromEngine(found.substr(2)));
    // setText() does not emit textEdited, so the button has to be updated here.
    info_->setEnabled(form_.InfoEnabledFor(found.substr(2)));
  }
  ident_->setFocus();
}

}  // namespace kestra
