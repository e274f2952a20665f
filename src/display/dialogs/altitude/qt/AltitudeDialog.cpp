/*
 * Shows the altitude fields and keeps itself open until CheckAltitudeEntry finds no error in them.
 * The constructor fills the fields, accept() parses them into altitude_ and minutes_, and the
 * caller reads those after the dialog has ended with Accepted. Before that both still hold 0 or a
 * value from a refused attempt.
 */
#include "display/dialogs/altitude/qt/AltitudeDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QVBoxLayout>

#include "core/StringTable.h"
#include "display/dialogs/altitude/AltitudeAdjust.h"
#include "display/common/qt/QtDisplay.h"

namespace kestra {

AltitudeDialog::AltitudeDialog(int shownAltitude, bool metres, bool enabled, int minutes, QWidget* parent)
    : QDialog(parent), metres_(metres) {
  setObjectName("AltitudeDialog");
  setWindowTitle("Altitude Adjust");
  auto* form = new QFormLayout;
  // `shownAltitude` must already be in the unit that `metres` names, since nothing is converted
  // here.
  altitudeField_ = new QLineEdit(QString::number(shownAltitude), this);
  altitudeField_->setObjectName("altitude");
  enabled_ = new QCheckBox("Enable Altitude Adjust", this);
  enabled_->setObjectName("enabled");
  enabled_->setChecked(enabled);
  minutesField_ = new QLineEdit(QString::number(minutes), this);
  minutesField_->setObjectName("minutes");
  form->addRow(metres ? "Altitude (m):" : "Altitude (ft):", altitudeField_);
  form->addRow(enabled_);
  form->addRow("Ask again in (mins.):", minutesField_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &AltitudeDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &AltitudeDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(buttons);
  altitudeField_->selectAll();
  altitudeField_->setFocus();
}

// Reads the box itself, while Altitude() and Minutes() return what accept() stored.
bool AltitudeDialog::AdjustEnabled() const { return enabled_->isChecked(); }

void AltitudeDialog::accept() {
  const std::string error = CheckAltitudeEntry(ToEngine(altitudeField_->text()), metres_, enabled_->isChecked(),
                                               ToEngine(minutesField_->text()), altitude_, minutes_);
  if (!error.empty()) {
    QMessageBox::critical(this, FromEngine(LoadString(strings::kError)), FromEngine(error));
    // Leaving without QDialog::accept() keeps the window open with the typed text intact.
    return;
  }
  QDialog::accept();
}

}  // namespace kestra
