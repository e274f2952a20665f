#pragma once
#include <QString>

class QDialog;
class QDialogButtonBox;
class QWidget;

namespace kestra {

// Sizes for a cockpit touch screen, used with gloves: every control at least one line of the
// dialog's font plus padding high, pages that scroll inside the dialog so that the buttons
// at the bottom stay on screen, and a dialog no larger than the screen.
namespace touch {

// The least height of a control: the font's line height plus padding.
int ControlHeight(const QWidget* widget);
// Raises every button, box, field and tab under `root` to ControlHeight.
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
