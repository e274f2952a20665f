/*
 * Lets the pilot find a record by typing its name. A change of the text field hands the trimmed
 * text and the present position to a NameSearch, whose thread reports matches; the report is
 * posted back to the dialog's own thread, and matches for the text still in the field go to the
 * buttons. A button stores its match as one encoded text, parsed again for drawing and for
 * choosing. Choosing keeps the key and accepts the dialog, and FindByName returns that key, or an
 * empty string when the dialog is closed otherwise.
 */
#include "app/dialogs/FindByNameDialog.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QVBoxLayout>

#include "display/common/qt/TouchLayout.h"
#include "core/StringTable.h"
#include "display/common/qt/QtDisplay.h"
#include "nav/CKestraDoc.h"
#include "navdb/BinaryDatabaseSet.h"
#include "navdb/NavDatabase.h"

namespace kestra {

// --- result button --------------------------------------------------------------------------

FindResultButton::FindResultButton(QWidget* parent) : QPushButton(parent) {
  setFocusPolicy(Qt::StrongFocus);
  // A push button in a dialog is auto-default unless told otherwise and would take Enter itself;
  // with this off, the key is left to the dialog's keyPressEvent.
  setAutoDefault(false);
  setEnabled(false);
}

void FindResultButton::Show(const std::string& buttonText) {
  buttonText_ = buttonText;
  NameMatch match;
  setAccessibleName(NameMatch::Parse(buttonText_, match) ? FromEngine(match.ident + " " + match.name) : QString());
  setEnabled(!buttonText_.empty());
  update();
}

// Room for two text lines and the padding around them: a line height of 20 asks for 480 by 60.
QSize FindResultButton::sizeHint() const {
  const int line = fontMetrics().height();
  return QSize(line * 24, line * 2 + 20);
}

void FindResultButton::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QRect frame = rect().adjusted(0, 0, -1, -1);
  const bool pressed = isDown();
  const bool focused = hasFocus();
  p.fillRect(rect(), QColor(0xC0, 0xC0, 0xC0));
  p.fillRect(frame.adjusted(2, 2, -2, -2), pressed ? QColor(0x80, 0x80, 0x80) : QColor(Qt::white));
  p.setPen(QPen(focused ? QColor(Qt::black) : QColor(0x80, 0x80, 0x80), focused ? 2 : 1));
  p.drawRect(frame.adjusted(2, 2, -2, -2));
  NameMatch match;
  // The box and its focus frame are drawn by now, so a button without a match still shows as an
  // empty field.
  if (!NameMatch::Parse(buttonText_, match)) return;
  QRect inside = frame.adjusted(10, 6, -10, -6);
  if (pressed) inside.translate(3, 3);
  QFont normal = font();
  QFont bold = font();
  bold.setBold(true);
  QFont large = bold;
  large.setPointSizeF(font().pointSizeF() * 1.3);
  // The halves are cut so that no pixel row is lost: a height of 41 gives 20 to the top and 21 to
  // the bottom.
  const int half = inside.height() / 2;
  const QRect top(inside.left(), inside.top(), inside.width(), half);
  const QRect bottom(inside.left(), inside.top() + half, inside.width(), inside.height() - half);
  p.setPen(Qt::black);
  p.setFont(large);
  p.drawText(top, Qt::AlignLeft | Qt::AlignVCenter, FromEngine(match.ident));
  p.setFont(focused ? bold : normal);
  p.drawText(top.adjusted(top.width() / 3, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, FromEngine(match.kind));
  p.drawText(top, Qt::AlignRight | Qt::AlignVCenter, FromEngine(match.distance));
  // Elided with the painter's present font, which is bold while the button has the focus, so the
  // width measured is the width drawn.
  p.drawText(bottom, Qt::AlignLeft | Qt::AlignVCenter,
             p.fontMetrics().elidedText(FromEngine(match.name), Qt::ElideRight, bottom.width()));
}

// --- dialog ---------------------------------------------------------------------------------

FindByNameDialog::FindByNameDialog(NameSearch::Searcher searcher, std::function<GeoPoint()> position,
                                   DistanceUnit unit, QWidget* parent)
    : QDialog(parent), position_(std::move(position)) {
  setObjectName("FindByNameDialog");
  setWindowTitle("Find By Name...");
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel("Full Name:", this));
  edit_ = new QLineEdit(this);
  edit_->setObjectName(touch::ControlName(1225));
  layout->addWidget(edit_);
  for (int i = 0; i < static_cast<int>(buttons_.size()); ++i) {
    buttons_[i] = new FindResultButton(this);
    buttons_[i]->setObjectName(touch::ControlName(1226 + i));
    layout->addWidget(buttons_[i]);
    connect(buttons_[i], &QPushButton::clicked, this, [this, i] { Choose(buttons_[i]); });
  }
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  buttons->button(QDialogButtonBox::Close)->setObjectName("c2");
  buttons->button(QDialogButtonBox::Close)->setAutoDefault(false);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
  touch::EnlargeControls(this);
  connect(edit_, &QLineEdit::textChanged, this, &FindByNameDialog::TextChanged);
  // TextChanged uses search_ without a check, so it must exist before the text first changes. The
  // report's arguments are references into the search thread, hence the copies captured for the
  // posted call.
  search_ = std::make_unique<NameSearch>(std::move(searcher),
                                         [this](const std::string& text, const std::vector<NameMatch>& matches) {
                                           // From the search thread to the dialog's own.
                                           results_->Post([this, text, matches] { ShowResults(text, matches); });
                                         },
                                         unit);
  edit_->selectAll();
  edit_->setFocus();
}

FindByNameDialog::~FindByNameDialog() { search_.reset(); }

// An emptied field is searched as well: it yields no matches, and that report clears the buttons.
// Without a position function a default GeoPoint is used.
void FindByNameDialog::TextChanged(const QString& text) {
  search_->Search(ToEngine(text.trimmed()), position_ ? position_() : GeoPoint());
}

void FindByNameDialog::ShowResults(const std::string& text, const std::vector<NameMatch>& matches) {
  // A result of a text the field no longer holds came before a newer one: it is dropped.
  if (text != ToEngine(edit_->text().trimmed())) return;
  // Buttons past the last match get an empty text, so no older result stays: two matches fill the
  // first two buttons and blank the others.
  for (size_t i = 0; i < buttons_.size(); ++i) buttons_[i]->Show(i < matches.size() ? matches[i].ButtonText() : "");
  // Asked after successful searches too, because the call also records that something was found,
  // which ends the hint.
  if (NoMatchHintDue(text, matches.size())) {
    QMessageBox::information(nullptr, FromEngine(LoadString(strings::kHelpTitle)),
                             FromEngine(LoadString(strings::kNoNameMatches)));
  }
}

// The key is set before accept(), so it is ready when exec() returns.
void FindByNameDialog::Choose(FindResultButton* button) {
  NameMatch match;
  if (!NameMatch::Parse(button->ButtonText(), match)) return;
  resultKey_ = match.key;
  accept();
}

void FindByNameDialog::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    // Enter takes the result that has the focus; anywhere else it closes the dialog.
    for (FindResultButton* button : buttons_) {
      if (button->hasFocus() && button->isEnabled()) {
        Choose(button);
        return;
      }
    }
    reject();
    return;
  }
  QDialog::keyPressEvent(event);
}

// The searcher runs on the search thread, the position function on the dialog's. Both captures
// stay valid because the dialog is a local whose destructor joins that thread. Without a database
// the searcher adds nothing, and the dialog simply finds no match.
std::string FindByName(CKestraDoc& doc, QWidget* parent) {
  NavDatabase* database = doc.Database();
  NameSearch::Searcher searcher = [database](std::string_view prefix, size_t maxCount,
                                             std::vector<std::unique_ptr<NavRecord>>& out, const Event* stop) {
    if (database) database->BinarySet().FindByName(prefix, maxCount, out, stop);
  };
  FindByNameDialog dialog(searcher, [&doc] { return doc.CurrentPosition(); }, doc.Options().Unit(), parent);
  touch::FitToScreen(&dialog);
  if (dialog.exec() != QDialog::Accepted) return {};
  return dialog.ResultKey();
}

}  // namespace kestra
