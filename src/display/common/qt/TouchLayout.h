#pragma once
#include <QString>

class QDialog;
class QDialogButtonBox;
class QWidget;

namespace kestra {

// Sizes for a cockpit touch screen, used with gloves: every control at least 9 mm high on the
// panel and never less than one line of the dialog's font plus padding, pages that scroll
// inside the dialog so that the buttons at the bottom stay on screen, and a dialog no larger
// than the screen.
namespace touch {

// The least height of a control on `widget`'s screen: 9 mm, or the font's line height plus
// padding where that is more.
int ControlHeight(const QWidget* widget);
// Raises every button, box, field, list row and tab under `root` to ControlHeight. A check
// box or radio button answers a touch anywhere on its row, not only on its mark and text.
void EnlargeControls(QWidget* root);
// `page` inside a frameless scroll area that scrolls only when the page does not fit.
QWidget* Scrollable(QWidget* page);
// Sizes the dialog to its contents, at most the screen's free area, and centres it on its
// parent window (or the screen).
void FitToScreen(QDialog* dialog);
// OK and Cancel for the bottom of `dialog`, named "c1" and "c2", wired to its accept() and
// reject() (the dialog's own overrides included).
QDialogButtonBox* OkCancelButtons(QDialog* dialog);
// The object name of a control: "c" and its control number, as tests find it.
QString ControlName(int id);

}  // namespace touch
}  // namespace kestra
