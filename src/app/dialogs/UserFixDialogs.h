#pragma once
#include <QDialog>

#include "app/dialogs/UserFixForms.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;

namespace kestra {

// "User-Fix Edit Dialog": name, VRP mark and the position in degrees, minutes and
// hundredths. OK stays open with the error until the fix could be stored.
class CUserFixEditDialog : public QDialog {
  Q_OBJECT

 public:
  CUserFixEditDialog(UserFixEditor& editor, QWidget* parent = nullptr);
  UserFixFields Fields() const;
  void accept() override;

 private:
  void Show(const UserFixFields& fields);

  UserFixEditor& editor_;
  QLineEdit* name_;
  QCheckBox* vrp_;
  QSpinBox* lat_[3];
  QSpinBox* lon_[3];
  QComboBox* latHemisphere_;
  QComboBox* lonHemisphere_;
};

// "User-Fix List Dialog": the pilot's fixes with New, Edit and Delete. Changes are written
// to UserFix.NDB when the list closes.
class CUserFixListDialog : public QDialog {
  Q_OBJECT

 public:
  CUserFixListDialog(UserFixListForm& form, QWidget* parent = nullptr);
  void done(int result) override;

 private:
  void Refill();
  void FollowSelection();
  void EditSelected();
  void NewFix();
  void DeleteSelected();
  // Runs the editor; true when it ended with OK.
  bool RunEditor(UserFixEditor editor);
  void ShowError(const std::string& text);

  UserFixListForm& form_;
  QListWidget* list_;
  QPushButton* edit_;
  QPushButton* delete_;
};

}  // namespace kestra
