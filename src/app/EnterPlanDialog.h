#pragma once
#include <QDialog>
#include <string>
#include <vector>

#include <functional>
#include <string_view>

#include "display/common/qt/IdentifierCompleter.h"

class QCheckBox;
class QPlainTextEdit;
class QPushButton;

namespace kestra {

// "Enter Plan": the route typed as identifiers and airways. OK expands the airways first; an
// error keeps the dialog open with the text to correct.
class EnterPlanDialog : public QDialog {
  Q_OBJECT

 public:
  // Expands a typed route into waypoint tokens; an error text, empty on success.
  using Expand = std::function<std::string(std::string_view text, std::vector<std::string>& tokens)>;

  EnterPlanDialog(const std::string& routeText, Expand expand, QWidget* parent = nullptr);

  // "Find...": looks up an identifier by name; the key chosen, or empty.
  using Find = std::function<std::string(QWidget* parent)>;
  // Shows the "Find..." button; the identifier found goes into the route at the cursor.
  void SetFind(Find find);
  // The identifiers offered for the word being typed; what is typed becomes capitals.
  void SetIdentifierChoices(IdentifierCompleter::Lookup choices);

  std::string RouteText() const { return result_; }
  bool NewPlan() const;

  void accept() override;

 private:
  void FindIdentifier();

  Expand expand_;
  Find find_;
  QPlainTextEdit* edit_ = nullptr;
  QPushButton* findButton_ = nullptr;
  QCheckBox* newPlan_ = nullptr;
  std::string result_;
};

}  // namespace kestra
