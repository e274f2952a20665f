/*
 * Hosts the preference pages as tabs and blocks leaving a page, or closing with OK, while its
 * values fail their check. The map pages_ is sorted by index and the tabs follow the same order,
 * so a page's rank in the map is its tab position; the methods convert between the two by
 * counting. Pages are filled from initial_ when added, and reading starts from a copy of initial_,
 * so fields that no page writes keep their initial values.
 */
#include "app/dialogs/CPrefsSheet.h"

#include <QDialogButtonBox>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "display/common/qt/TouchLayout.h"
#include "core/StringTable.h"
#include "display/common/qt/QtDisplay.h"

namespace kestra {

CPrefsSheet::CPrefsSheet(const PreferenceValues& initial, QWidget* parent) : QDialog(parent), initial_(initial) {
  setObjectName("CPrefsSheet");
  setWindowTitle(FromEngine(LoadString(strings::kPreferencesTitle)));
  auto* layout = new QVBoxLayout(this);
  tabs_ = new QTabWidget(this);
  tabs_->setObjectName("preferencePages");
  tabs_->setUsesScrollButtons(true);
  layout->addWidget(tabs_, 1);
  layout->addWidget(touch::OkCancelButtons(this));
  connect(tabs_, &QTabWidget::currentChanged, this, &CPrefsSheet::OnTabChanged);
}

void CPrefsSheet::AddPage(int index, const QString& tab, PreferencePageWidget* page) {
  page->Fill(initial_);
  // The tab goes before the first page of a higher index.
  int position = 0;
  // With pages 1 and 4 present, a page of index 3 gets position 1, between them.
  for (const auto& [other, widget] : pages_)
    if (other < index) ++position;
  pages_[index] = page;
  tabs_->insertTab(position, touch::Scrollable(page), tab);
  // A tab inserted before the current one shifts its position, so the remembered position is taken
  // again after each insertion.
  shownTab_ = tabs_->currentIndex();
  touch::EnlargeControls(this);
}

PreferencePageWidget* CPrefsSheet::Page(int index) const {
  auto it = pages_.find(index);
  return it == pages_.end() ? nullptr : it->second;
}

void CPrefsSheet::ShowPage(int index) {
  int position = 0;
  for (const auto& [other, widget] : pages_) {
    if (other == index) {
      tabs_->setCurrentIndex(position);
      return;
    }
    ++position;
  }
  tabs_->setCurrentIndex(0);
}

int CPrefsSheet::ActivePage() const {
  int position = 0;
  for (const auto& [index, widget] : pages_)
    if (position++ == tabs_->currentIndex()) return index;
  // Reached when the sheet has no tab, where the current index is -1.
  return kPrefPort;
}

PreferenceValues CPrefsSheet::Values() const {
  PreferenceValues values = initial_;
  for (const auto& [index, page] : pages_) page->Read(values);
  return values;
}

std::string CPrefsSheet::CheckPage(int index) const {
  PreferencePageWidget* page = Page(index);
  if (!page) return {};
  // Starts from the initial values, not from the other pages' controls, so the check sees the
  // unsaved edits of this page alone.
  PreferenceValues values = initial_;
  page->Read(values);
  return CheckPreferencePage(index, values);
}

void CPrefsSheet::ShowError(const std::string& text) {
  QMessageBox::critical(this, FromEngine(LoadString(strings::kError)), FromEngine(text));
}

void CPrefsSheet::OnTabChanged(int tab) {
  // setCurrentIndex() below emits the same signal before it returns. Without this guard the jump
  // back would be treated as leaving the new page and run that page's check.
  if (reverting_) return;
  const int left = shownTab_;
  // Updated before the check; when the check fails, the old position is put back below.
  shownTab_ = tab;
  if (left < 0) return;
  int position = 0;
  for (const auto& [index, page] : pages_) {
    if (position++ != left) continue;
    std::string error = CheckPage(index);
    if (error.empty()) return;
    // The page stays until its values are right.
    reverting_ = true;
    tabs_->setCurrentIndex(left);
    shownTab_ = left;
    reverting_ = false;
    ShowError(error);
    return;
  }
}

// Closes the dialog only when no page reports an error; otherwise the first error found is shown
// and the sheet stays open.
void CPrefsSheet::accept() {
  // The page shown first, then the others, as leaving each of them would.
  const int active = ActivePage();
  std::string error = CheckPage(active);
  if (error.empty()) {
    for (const auto& [index, page] : pages_) {
      error = CheckPage(index);
      if (!error.empty()) {
        // The page left by this jump has already passed its check above, so OnTabChanged() lets
        // the switch through.
        ShowPage(index);
        break;
      }
    }
  }
  if (!error.empty()) {
    ShowError(error);
    return;
  }
  QDialog::accept();
}

}  // namespace kestra
