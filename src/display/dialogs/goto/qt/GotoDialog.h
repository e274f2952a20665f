#pragma once
#include <QDialog>
#include <functional>
#include <string>

#include "display/dialogs/goto/GotoForm.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kestra {

// "Goto..." (or "Find..." in edit mode): the identifier to fly to, an optional radial (or its
// reciprocal) and an altitude in hundreds of feet. Every rule is the GotoForm's; the controls
// keep their numbers as object names ("c1012" ...), so tests find them. Ends with Accepted,
// kInfoResult or kDmeResult.
class GotoDialog : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kInfoResult = 1063;
  static constexpr int kDmeResult = 1170;

  struct Services {
    // The find-by-name dialog: the key chosen, or empty. None: "Find..." is disabled.
    std::function<std::string()> findByName;
    // Shows an error text (a message box, or the error output when running unattended).
    std::function<void(const std::string&)> showError;
  };

  GotoDialog(GotoForm& form, Services services, QWidget* parent = nullptr);

  void accept() override;

  QLineEdit* IdentField() const { return ident_; }
  QPushButton* InfoButton() const { return info_; }

 private:
  void ReadFields();
  void EndWith(int result);
  void FindByName();

  GotoForm& form_;
  Services services_;
  QLineEdit* ident_ = nullptr;
  QLineEdit* radial_ = nullptr;
  QLineEdit* altitude_ = nullptr;
  QCheckBox* reciprocal_ = nullptr;
  QPushButton* info_ = nullptr;
  QPushButton* find_ = nullptr;
  QPushButton* dme_ = nullptr;
};

}  // namespace kestra
