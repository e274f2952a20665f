/*
 * Builds a hidden, read-only text box once; each ShowReport call then replaces its text, font and
 * area and makes it visible.
 */
#include "display/shell/qt/LoadReportPane.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextOption>

#include "display/shell/qt/StartupPainter.h"

namespace kestra {

LoadReportPane::LoadReportPane(QWidget* parent) : QPlainTextEdit(parent) {
  setObjectName("loadReport");
  setReadOnly(true);
  setFrameShape(QFrame::NoFrame);
  setFocusPolicy(Qt::NoFocus);  // Return stays with the OK button
  setLineWrapMode(QPlainTextEdit::WidgetWidth);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Base, QColor(255, 255, 255, 150));
  palette.setColor(QPalette::Text, QColor(StartupPainter::kLoadingText));
  setPalette(palette);
  hide();
}

void LoadReportPane::ShowReport(const QString& text, const QFont& font, const QRect& area) {
  setFont(font);
  setPlainText(text);
  // Each line centred, as the report has always been shown.
  QTextOption centred = document()->defaultTextOption();
  // The option starts as a copy of the document's own, so only the alignment changes.
  centred.setAlignment(Qt::AlignHCenter);
  document()->setDefaultTextOption(centred);
  setGeometry(area);
  // A report longer than the area opens at its first line.
  moveCursor(QTextCursor::Start);
  show();
}

}  // namespace kestra
