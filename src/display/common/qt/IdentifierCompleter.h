#pragma once
#include <QObject>
#include <QStringList>
#include <functional>
#include <string>
#include <vector>

#include "nav/RecordMatch.h"

class QCompleter;
class QLineEdit;
class QModelIndex;
class QPlainTextEdit;
class QWidget;

namespace kestra {

class ChoiceModel;

// An identifier field as a pilot types into it, with a finger or keys: what is typed becomes
// capitals, the on-screen keyboard is asked for capitals and no word guesses, and the
// identifiers that begin with the text are offered in rows a finger can pick (identifier,
// kind, distance and direction, name). Picking one puts its identifier into the field; in a
// route, in place of the word being typed. Owned by the field.
class IdentifierCompleter : public QObject {
  Q_OBJECT

 public:
  // The choices for a typed text (already in capitals), in the order offered.
  using Lookup = std::function<std::vector<NameMatch>(const std::string& typed)>;

  // A field of one identifier.
  static IdentifierCompleter* Attach(QLineEdit* field, Lookup lookup);
  // A route text: the word at the cursor is the one offered for.
  static IdentifierCompleter* Attach(QPlainTextEdit* route, Lookup lookup);

  // The rows offered now, as shown (empty while none are).
  QStringList Offered() const;
  QCompleter* Completer() const { return completer_; }
  // What one row shows.
  static QString RowText(const NameMatch& match);

 signals:
  // A row was picked: its identifier is in the field now.
  void Chosen(const QString& ident);

 private:
  IdentifierCompleter(QWidget* field, Lookup lookup);
  void AfterLineEdit(const QString& text);
  void AfterRouteChange(int position, int removed, int added);
  // The word being typed and where it starts in the field's text.
  QString CurrentWord(int* start = nullptr) const;
  void Offer(const QString& word);
  void Take(const QModelIndex& index);

  QWidget* field_;
  QLineEdit* line_ = nullptr;
  QPlainTextEdit* route_ = nullptr;
  Lookup lookup_;
  ChoiceModel* model_;
  QCompleter* completer_;
  bool changing_ = false;  // the completer's own edit of the text
};

}  // namespace kestra
