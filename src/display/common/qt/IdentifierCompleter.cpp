/*
 * Follows the edits of a line edit or a route text, turns typed letters into capitals and offers
 * the identifiers the lookup returns for the current word. An edit runs through AfterLineEdit or
 * AfterRouteChange to CurrentWord and Offer, which fills the model and opens the popup; a picked
 * row comes back through Take, which writes the identifier and emits Chosen. Attach sets either
 * line_ or route_, and the other methods branch on which one it is. While changing_ is true, edits
 * are the completer's own and are not taken as typing.
 */
#include "display/common/qt/IdentifierCompleter.h"

#include <QAbstractItemView>
#include <QAbstractListModel>
#include <QCompleter>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include "display/common/qt/QtDisplay.h"
#include "display/common/qt/TouchLayout.h"
#include "nav/IdentifierChoices.h"

namespace kestra {

// The rows offered: their text as shown, the identifier as the field takes it.
class ChoiceModel : public QAbstractListModel {
 public:
  using QAbstractListModel::QAbstractListModel;

  void Set(std::vector<NameMatch> choices) {
    // The reset tells the completer and its popup that indexes into the old rows no longer hold.
    beginResetModel();
    choices_ = std::move(choices);
    endResetModel();
  }
  int rowCount(const QModelIndex& parent) const override {
    // In a flat list a valid parent is itself a row, and rows have no children.
    return parent.isValid() ? 0 : static_cast<int>(choices_.size());
  }
  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid() || index.row() >= static_cast<int>(choices_.size())) return {};
    const NameMatch& m = choices_[static_cast<size_t>(index.row())];
    if (role == Qt::DisplayRole) return IdentifierCompleter::RowText(m);
    if (role == Qt::EditRole) return FromEngine(m.ident);
    return {};
  }

 private:
  std::vector<NameMatch> choices_;
};

namespace {

constexpr Qt::InputMethodHints kIdentifierHints =
    Qt::ImhUppercaseOnly | Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase | Qt::ImhLatinOnly;

bool IsWordBreak(QChar c) { return c.isSpace(); }

}  // namespace

IdentifierCompleter::IdentifierCompleter(QWidget* field, Lookup lookup)
    : QObject(field), field_(field), lookup_(std::move(lookup)), model_(new ChoiceModel(this)) {
  setObjectName("identifierCompleter");
  field->setInputMethodHints(field->inputMethodHints() | kIdentifierHints);
  completer_ = new QCompleter(model_, this);
  completer_->setObjectName("identifierChoices");
  // Tied by setWidget and not by QLineEdit::setCompleter, the completer only shows the list and
  // reports the pick; Take writes the text, for both kinds of field.
  completer_->setWidget(field);
  // The lookup has chosen the rows already: the completer shows them as they are.
  completer_->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
  completer_->setCompletionRole(Qt::EditRole);
  completer_->setCaseSensitivity(Qt::CaseInsensitive);
  completer_->setMaxVisibleItems(static_cast<int>(kMaxIdentifierChoices));
  QAbstractItemView* popup = completer_->popup();
  popup->setObjectName("identifierChoiceList");
  const int row = touch::ControlHeight(field);
  popup->setStyleSheet(QString("QAbstractItemView::item { min-height: %1px; }").arg(row));
  connect(completer_, qOverload<const QModelIndex&>(&QCompleter::activated), this, &IdentifierCompleter::Take);
}

IdentifierCompleter* IdentifierCompleter::Attach(QLineEdit* field, Lookup lookup) {
  auto* completer = new IdentifierCompleter(field, std::move(lookup));
  completer->line_ = field;
  // textEdited comes only from the user's edits, not from setText, so a text set by the program
  // opens no list.
  connect(field, &QLineEdit::textEdited, completer, &IdentifierCompleter::AfterLineEdit);
  return completer;
}

IdentifierCompleter* IdentifierCompleter::Attach(QPlainTextEdit* route, Lookup lookup) {
  auto* completer = new IdentifierCompleter(route, std::move(lookup));
  completer->route_ = route;
  // contentsChange also fires for edits made by code, the completer's own included, so
  // AfterRouteChange has to look at changing_ first.
  connect(route->document(), &QTextDocument::contentsChange, completer, &IdentifierCompleter::AfterRouteChange);
  return completer;
}

// The four texts go in by one arg call, so a percent sign in a name is not taken for a place
// marker. Trimming drops the gaps left by empty parts at the end.
QString IdentifierCompleter::RowText(const NameMatch& match) {
  // A fixed order the eye learns: identifier, kind, where, name.
  return QString("%1   %2   %3   %4")
      .arg(FromEngine(match.ident), FromEngine(match.kind), FromEngine(match.distance), FromEngine(match.name))
      .trimmed();
}

QStringList IdentifierCompleter::Offered() const {
  QStringList rows;
  // The model keeps its rows after the popup closes, so visibility decides what counts as offered.
  if (!completer_->popup()->isVisible()) return rows;
  for (int i = 0; i < model_->rowCount({}); ++i) rows << model_->data(model_->index(i), Qt::DisplayRole).toString();
  return rows;
}

void IdentifierCompleter::AfterLineEdit(const QString& text) {
  if (changing_) return;
  const QString upper = text.toUpper();
  if (upper != text) {
    // Typed in small letters: shown and kept in capitals, the cursor where it was.
    const int at = line_->cursorPosition();
    // setText moves the cursor to the end, which is why its position was read beforehand.
    changing_ = true;
    line_->setText(upper);
    line_->setCursorPosition(at);
    changing_ = false;
  }
  Offer(CurrentWord());
}

void IdentifierCompleter::AfterRouteChange(int position, int, int added) {
  // A pure deletion leaves nothing to capitalise but may change the word at the cursor, so the
  // offer is renewed.
  if (changing_ || added <= 0) {
    if (!changing_) Offer(CurrentWord());
    return;
  }
  QTextCursor cursor(route_->document());
  cursor.setPosition(position);
  cursor.setPosition(position + added, QTextCursor::KeepAnchor);
  const QString typed = cursor.selectedText();
  const QString upper = typed.toUpper();
  if (upper != typed) {
    changing_ = true;
    cursor.insertText(upper);  // same length: the pilot's cursor stays where it is
    changing_ = false;
  }
  // Offer for the word typed at the cursor only: a pasted route or a word put in by the
  // find dialog is not completed.
  if (added == 1) Offer(CurrentWord());
  else completer_->popup()->hide();
}

// In a route the word runs from the last white space up to the cursor, not beyond it: "ABC DEF"
// with the cursor after the D gives "D" and start 4.
QString IdentifierCompleter::CurrentWord(int* start) const {
  QString text;
  int at = 0;
  if (line_) {
    text = line_->text();
    at = line_->cursorPosition();
  } else {
    text = route_->toPlainText();
    at = route_->textCursor().position();
  }
  at = std::clamp(at, 0, static_cast<int>(text.size()));
  int from = at;
  while (from > 0 && !IsWordBreak(text.at(from - 1))) --from;
  if (start) *start = from;
  // In a one-identifier field the whole text is the identifier.
  if (line_) {
    if (start) *start = 0;
    return text.trimmed();
  }
  return text.mid(from, at - from);
}

void IdentifierCompleter::Offer(const QString& word) {
  std::vector<NameMatch> choices;
  // An empty word skips the lookup, so the list stays empty and the popup is hidden below.
  if (!word.isEmpty() && lookup_) choices = lookup_(ToEngine(word.toUpper()));
  // The field's text exactly, and nothing else: nothing left to offer.
  if (choices.size() == 1 && FromEngine(choices.front().ident) == word) choices.clear();
  model_->Set(std::move(choices));
  QAbstractItemView* popup = completer_->popup();
  if (model_->rowCount({}) == 0) {
    popup->hide();
    return;
  }
  QRect under = field_->rect();
  // In a route the list opens beneath the cursor's line, but starts at the left edge because it is
  // at least as wide as the field.
  if (route_) {
    under = route_->cursorRect();
    under.setLeft(0);
  }
  // Wider than the field when the rows and the scroll bar ask for more.
  under.setWidth(std::max(field_->width(),
                          popup->sizeHintForColumn(0) + popup->verticalScrollBar()->sizeHint().width() + 8));
  completer_->complete(under);
}

void IdentifierCompleter::Take(const QModelIndex& index) {
  // EditRole gives the bare identifier, where DisplayRole would give the whole row.
  const QString ident = model_->data(index, Qt::EditRole).toString();
  if (ident.isEmpty()) return;
  changing_ = true;
  if (line_) {
    line_->setText(ident);
  } else {
    int start = 0;
    const QString word = CurrentWord(&start);
    QTextCursor cursor = route_->textCursor();
    cursor.setPosition(start);
    cursor.setPosition(start + static_cast<int>(word.size()), QTextCursor::KeepAnchor);
    // The space ends the word, so the next letter typed begins a new one.
    cursor.insertText(ident + " ");
    // textCursor() returned a copy; setting it back puts the visible cursor after the space.
    route_->setTextCursor(cursor);
  }
  changing_ = false;
  completer_->popup()->hide();
  // Emitted last, with the text in place and changing_ cleared, so a receiver can read the field
  // and its own edits are followed as usual.
  emit Chosen(ident);
}

}  // namespace kestra
