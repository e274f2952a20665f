#pragma once
#include <QDialog>
#include <QPushButton>
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "app/dialogs/NameSearch.h"
#include "display/shell/qt/QueuedCalls.h"

class QLineEdit;

namespace kestra {

class CKestraDoc;

// One result of the find dialog: identifier, kind, distance and direction, and name, drawn
// large enough to hit with a gloved finger.
class FindResultButton : public QPushButton {
  Q_OBJECT

 public:
  explicit FindResultButton(QWidget* parent = nullptr);
  // The match shown (a button text of NameMatch), empty for none.
  void Show(const std::string& buttonText);
  const std::string& ButtonText() const { return buttonText_; }
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::string buttonText_;
};

// "Find By Name...": while the pilot types a name, a background search offers up to four
// navaids and airports whose names begin with it, in any letter case. Pressing one ends the
// dialog with its key.
class FindByNameDialog : public QDialog {
  Q_OBJECT

 public:
  // `position`: where the aircraft is now, for the distances shown.
  FindByNameDialog(NameSearch::Searcher searcher, std::function<GeoPoint()> position, DistanceUnit unit,
                   QWidget* parent = nullptr);
  ~FindByNameDialog() override;

  // The key of the chosen candidate; empty until one is chosen.
  const std::string& ResultKey() const { return resultKey_; }
  FindResultButton* ResultButton(int index) const { return buttons_[index]; }
  QLineEdit* NameField() const { return edit_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void TextChanged(const QString& text);
  void ShowResults(const std::string& text, const std::vector<NameMatch>& matches);
  void Choose(FindResultButton* button);

  std::function<GeoPoint()> position_;
  QLineEdit* edit_ = nullptr;
  std::array<FindResultButton*, NameSearch::kMaxResults> buttons_{};
  std::string resultKey_;
  QueuedCalls* results_ = new QueuedCalls(this);  // the search thread's results, run here
  std::unique_ptr<NameSearch> search_;  // declared last: its thread ends before the widgets go
};

// Opens the find dialog over `parent` for the document's data; the key chosen, or empty.
// The go-to and route-entry dialogs call it from their "Find..." buttons.
std::string FindByName(CKestraDoc& doc, QWidget* parent);

}  // namespace kestra
