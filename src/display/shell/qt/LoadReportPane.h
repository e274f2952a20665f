#pragma once
#include <QPlainTextEdit>

namespace kestra {

// The load report's text on the report screen: read-only, centred, on a light veil over the
// splash picture, and scrolling (wheel, arrow and page keys) when the report is longer than
// the room between its heading and the "OK" button.
class LoadReportPane : public QPlainTextEdit {
 public:
  explicit LoadReportPane(QWidget* parent);
  void ShowReport(const QString& text, const QFont& font, const QRect& area);
};

}  // namespace kestra
