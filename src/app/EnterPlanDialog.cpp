/*
 * Lets the user type a route and turns it into a line of expanded tokens. The caller supplies the
 * expansion, the name search and the identifier choices as functions, so the dialog needs no
 * access to the document. On OK the text goes through the expansion, and the result is kept for
 * RouteText, which is empty until then.
 */
#include "app/EnterPlanDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QVBoxLayout>

#include "core/StringTable.h"
#include "display/common/qt/QtDisplay.h"
#include "display/common/qt/TouchLayout.h"

namespace kestra {

EnterPlanDialog::EnterPlanDialog(const std::string& routeText, Expand expand, QWidget* parent)
    : QDialog(parent), expand_(std::move(expand)) {
  setObjectName("EnterPlan");
  setWindowTitle("Enter Plan");
  auto* layout = new QVBoxLayout(this);
  auto* help = new QLabel(FromEngine(LoadString(strings::kRouteEntryHelp)), this);
  help->setWordWrap(true);
  layout->addWidget(help);
  edit_ = new QPlainTextEdit(FromEngine(routeText), this);
  edit_->setObjectName("routeEdit");
  // Tab moves on to the next control instead of putting a tab into the route.
  edit_->setTabChangesFocus(true);
  layout->addWidget(edit_);
  newPlan_ = new QCheckBox("New Flight-plan", this);
  newPlan_->setObjectName("newPlan");
  newPlan_->setChecked(true);
  layout->addWidget(newPlan_);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  findButton_ = buttons->addButton("&Find...", QDialogButtonBox::ActionRole);
  findButton_->setObjectName("find");
  // Keeps Enter from pressing this button when it has the focus; it stays hidden until SetFind
  // supplies a search.
  findButton_->setAutoDefault(false);
  findButton_->hide();
  connect(findButton_, &QPushButton::clicked, this, &EnterPlanDialog::FindIdentifier);
  connect(buttons, &QDialogButtonBox::accepted, this, &EnterPlanDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &EnterPlanDialog::reject);
  layout->addWidget(buttons);
  touch::EnlargeControls(this);
  resize(520, 260);
}

void EnterPlanDialog::SetIdentifierChoices(IdentifierCompleter::Lookup choices) {
  IdentifierCompleter::Attach(edit_, std::move(choices));
}

void EnterPlanDialog::SetFind(Find find) {
  find_ = std::move(find);
  // An empty function hides the button again.
  findButton_->setVisible(static_cast<bool>(find_));
}

void EnterPlanDialog::FindIdentifier() {
  const std::string key = find_ ? find_(this) : std::string();
  edit_->setFocus();
  // The first two characters are the prefix, so a key this short, or the empty one of a cancelled
  // search, holds no identifier.
  if (key.size() <= 2) return;
  // The identifier without its kind prefix, as a word of its own at the cursor.
  QTextCursor cursor = edit_->textCursor();
  const QString text = edit_->toPlainText();
  const int at = cursor.position();
  QString word = FromEngine(key.substr(2));
  // With the cursor between "ABC" and "DEF" in "ABCDEF", finding "XYZ" gives "ABC XYZ DEF". At
  // either end of the text, or beside a blank, no extra blank is added.
  if (at > 0 && !text.at(at - 1).isSpace()) word.prepend(' ');
  if (at < text.size() && !text.at(at).isSpace()) word.append(' ');
  cursor.insertText(word);
  edit_->setTextCursor(cursor);
}

bool EnterPlanDialog::NewPlan() const { return newPlan_->isChecked(); }

// Expands first and closes last. An error is shown and returns before the base class call, which
// keeps the dialog open with the text unchanged; the kAborting text brings no message.
void EnterPlanDialog::accept() {
  std::vector<std::string> tokens;
  std::string error = expand_(ToEngine(edit_->toPlainText()), tokens);
  if (!error.empty() && error != LoadString(strings::kAborting)) {
    QMessageBox::critical(this, FromEngine(LoadString(strings::kError)), FromEngine(error));
    edit_->setFocus();
    return;
  }
  // Tokens are joined by single blanks, so "ABC" and "DEF" give "ABC DEF" whatever line breaks
  // were typed.
  result_.clear();
  for (const std::string& token : tokens) {
    if (!result_.empty()) result_ += ' ';
    result_ += token;
  }
  QDialog::accept();
}

}  // namespace kestra
