#pragma once
#include <QDialog>
#include <string>
#include <vector>

#include "nav/RouteExpander.h"

class QCheckBox;
class QPlainTextEdit;

namespace kestra {

// "Enter Plan": the route typed as identifiers and airways. OK expands the airways first; an
// error keeps the dialog open with the text to correct.
class EnterPlanDialog : public QDialog {
  Q_OBJECT

 public:
  EnterPlanDialog(const std::string& routeText, RouteExpander& expander, QWidget* parent = nullptr);

  std::string RouteText() const { return result_; }
  bool NewPlan() const;

  void accept() override;

 private:
  RouteExpander& expander_;
  QPlainTextEdit* edit_ = nullptr;
  QCheckBox* newPlan_ = nullptr;
  std::string result_;
};

}  // namespace kestra
