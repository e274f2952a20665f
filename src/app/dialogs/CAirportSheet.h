#pragma once
#include <QDialog>
#include <string>

#include "app/dialogs/AirportInfo.h"

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace kestra {

// "Airport Info": the airport's overview, its frequencies, and its runways end by end. The
// Runway page's "Goto" ends the sheet with the runway end chosen for an approach.
class CAirportSheet : public QDialog {
  Q_OBJECT

 public:
  // `baseFontPx`: the cell height of the display's base font, for the frequency page.
  CAirportSheet(const AirportInfo& info, const QString& fontFace, int baseFontPx, QWidget* parent = nullptr);

  // The runway end chosen with "Goto"; empty when the sheet ended otherwise.
  const std::string& ChosenRunwayEnd() const { return chosenEnd_; }
  QTabWidget* Pages() const { return tabs_; }

 private:
  QWidget* MakeOverview();
  QWidget* MakeComm(const QString& fontFace, int baseFontPx);
  QWidget* MakeRunway();
  void ShowRunwayEnd(int item);
  void GoTo();

  const AirportInfo& info_;
  QTabWidget* tabs_ = nullptr;
  QPlainTextEdit* comm_ = nullptr;
  QComboBox* runwayEnds_ = nullptr;
  QPushButton* goTo_ = nullptr;
  QLabel* surface_ = nullptr;
  QLabel* length_ = nullptr;
  QLabel* width_ = nullptr;
  QLabel* elevation_ = nullptr;
  QPlainTextEdit* runwayInfo_ = nullptr;
  std::string chosenEnd_;
};

}  // namespace kestra
