/*
 * Builds the alarm dialog and carries values between its controls and the AlarmEditor, which holds
 * the copies being edited. Choosing another slot or pressing OK gathers the controls with
 * ReadFields and hands them to the editor. If an error text comes back, it is shown and the typed
 * input stays in place for correction. Cancel goes to reject, which leaves the AlarmSet as it was.
 */
#include "display/alarms/qt/AlarmDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/StringTable.h"
#include "display/common/qt/QtDisplay.h"

namespace kestra {

// The set and the clock are kept as references, so both must outlive the dialog.
AlarmDialog::AlarmDialog(AlarmSet& alarms, const TickClock& clock, QWidget* parent)
    : QDialog(parent), alarms_(alarms), clock_(clock), editor_(alarms) {
  setObjectName("AlarmDialog");
  setWindowTitle("Set Alarm");
  auto* layout = new QVBoxLayout(this);
  auto* slotBox = new QGroupBox("Alarm", this);
  auto* slotLayout = new QHBoxLayout(slotBox);
  const char* names[AlarmSet::kSlots] = {"Countdown (&1)", "Timer (&2)", "Timer (&3)"};
  for (int i = 0; i < AlarmSet::kSlots; ++i) {
    slots_[i] = new QRadioButton(names[i], slotBox);
    // The number follows the slot index: slot 0 is c1034 and slot 2 is c1036.
    slots_[i]->setObjectName(QString("c%1").arg(1034 + i));
    slotLayout->addWidget(slots_[i]);
    // The clicked signal comes from the user and not from setChecked, so the code can move the
    // mark without running SlotChosen.
    connect(slots_[i], &QRadioButton::clicked, this, [this, i] { SlotChosen(i); });
  }
  layout->addWidget(slotBox);
  auto* form = new QFormLayout;
  enabled_ = new QCheckBox("&Enabled", this);
  enabled_->setObjectName("c1037");
  message_ = new QLineEdit(this);
  message_->setObjectName("c1031");
  message_->setMaxLength(63);
  time_ = new QLineEdit(this);
  time_->setObjectName("c1032");
  time_->setPlaceholderText("minutes, or m:s");
  repeat_ = new QCheckBox("&Repeat", this);
  repeat_->setObjectName("c1038");
  form->addRow(enabled_);
  form->addRow("&Message:", message_);
  form->addRow("&Time:", time_);
  form->addRow(repeat_);
  layout->addLayout(form);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &AlarmDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &AlarmDialog::reject);
  layout->addWidget(buttons);

  slots_[editor_.Slot()]->setChecked(true);
  // The controls must match the editor's slot from the start, because the next ReadFields is
  // stored into that slot.
  ShowFields(editor_.Show(editor_.Slot()));
}

AlarmEditor::Fields AlarmDialog::ReadFields() const {
  AlarmEditor::Fields f;
  f.enabled = enabled_->isChecked();
  f.repeat = repeat_->isChecked();
  f.message = ToEngine(message_->text());
  f.time = ToEngine(time_->text());
  return f;
}

void AlarmDialog::ShowFields(const AlarmEditor::Fields& fields) {
  enabled_->setChecked(fields.enabled);
  repeat_->setChecked(fields.repeat);
  message_->setText(FromEngine(fields.message));
  time_->setText(FromEngine(fields.time));
}

void AlarmDialog::ShowError(const std::string& text) {
  QMessageBox::critical(this, FromEngine(LoadString(strings::kError)), FromEngine(text));
}

void AlarmDialog::SlotChosen(int slot) {
  // A click on the button that is already checked also arrives here and must not store or reload
  // anything.
  if (slot == editor_.Slot()) return;
  AlarmEditor::Fields shown;
  if (std::string error = editor_.SelectSlot(slot, ReadFields(), shown); !error.empty()) {
    // Qt has already moved the mark to the clicked button. After a failure Slot() still gives the
    // old slot, so this puts the mark back before the message box opens.
    slots_[editor_.Slot()]->setChecked(true);
    ShowError(error);
    return;
  }
  ShowFields(shown);
}

void AlarmDialog::accept() {
  // The clock is read at OK, so a timer started here counts from this moment and not from the
  // opening of the dialog.
  if (std::string error = editor_.Accept(ReadFields(), alarms_, clock_.Now()); !error.empty()) {
    ShowError(error);
    return;
  }
  // Closes the dialog, and so is reached only once everything has been stored.
  QDialog::accept();
}

}  // namespace kestra
