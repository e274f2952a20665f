#pragma once
#include <QDialog>

#include "display/alarms/AlarmEditor.h"
#include "platform/Clock.h"

class QCheckBox;
class QLineEdit;
class QRadioButton;

namespace kestra {

// The alarm dialog: three slots chosen by radio buttons, each with enabled, message, time
// and repeat. All decisions are the AlarmEditor's; the controls keep their numbers as object
// names ("c1034" ...), so tests find them.
class AlarmDialog : public QDialog {
  Q_OBJECT

 public:
  AlarmDialog(AlarmSet& alarms, const TickClock& clock, QWidget* parent = nullptr);

  void accept() override;

 private:
  AlarmEditor::Fields ReadFields() const;
  void ShowFields(const AlarmEditor::Fields& fields);
  void SlotChosen(int slot);
  void ShowError(const std::string& text);

  AlarmSet& alarms_;
  const TickClock& clock_;
  AlarmEditor editor_;
  QRadioButton* slots_[AlarmSet::kSlots] = {};
  QCheckBox* enabled_ = nullptr;
  QCheckBox* repeat_ = nullptr;
  QLineEdit* message_ = nullptr;
  QLineEdit* time_ = nullptr;
};

}  // namespace kestra
