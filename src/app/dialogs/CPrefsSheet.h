#pragma once
#include <QDialog>
#include <QWidget>
#include <functional>
#include <map>

#include "app/dialogs/PreferenceValues.h"

class QTabWidget;

namespace kestra {

// One page of the preferences sheet: shows its part of the values and reads it back.
class PreferencePageWidget : public QWidget {
  Q_OBJECT

 public:
  using QWidget::QWidget;
  virtual void Fill(const PreferenceValues& values) = 0;
  virtual void Read(PreferenceValues& values) const = 0;
};

// "Preferences": the pages as tabs in their fixed order, OK and Cancel always visible below
// them. A page whose values fail their check cannot be left, and OK stays on it; the
// values are read from the pages only on OK.
class CPrefsSheet : public QDialog {
  Q_OBJECT

 public:
  CPrefsSheet(const PreferenceValues& initial, QWidget* parent = nullptr);

  // Puts `page` at its place `index` (kPrefPort ...) among the pages; the tab shows `tab`.
  void AddPage(int index, const QString& tab, PreferencePageWidget* page);
  // Shows the page of `index`, or the first page when there is none of that index.
  void ShowPage(int index);
  // The index of the page shown.
  int ActivePage() const;
  PreferencePageWidget* Page(int index) const;
  // The values with every page's controls read into them.
  PreferenceValues Values() const;

  void accept() override;

 private:
  // The error of the page of `index` with its current controls, empty when it may be left.
  std::string CheckPage(int index) const;
  void ShowError(const std::string& text);
  void OnTabChanged(int tab);

  PreferenceValues initial_;
  QTabWidget* tabs_ = nullptr;
  std::map<int, PreferencePageWidget*> pages_;  // by index, in tab order
  int shownTab_ = -1;
  bool reverting_ = false;
};

}  // namespace kestra
