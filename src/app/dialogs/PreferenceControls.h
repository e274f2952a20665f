#pragma once
#include <QCheckBox>
#include <QComboBox>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <algorithm>
#include <array>
#include <functional>
#include <string>

#include "app/dialogs/PreferenceValues.h"
#include "display/common/qt/TouchLayout.h"
#include "core/StringTable.h"
#include "display/common/qt/QtDisplay.h"

// The controls the preference pages are made of, named by their control numbers.
namespace kestra::prefcontrols {

using touch::ControlName;

template <typename W>
W* Named(W* widget, int id) {
  widget->setObjectName(ControlName(id));
  return widget;
}

inline QCheckBox* Check(QWidget* parent, int id, const char* text) { return Named(new QCheckBox(text, parent), id); }

inline QSpinBox* Number(QWidget* parent, int id, int low, int high) {
  auto* box = Named(new QSpinBox(parent), id);
  // Out-of-range values are refused with a message on leaving the page, so the field itself
  // takes any number of the right length.
  box->setRange(std::min(low, -99999), std::max(high, 999999));
  box->setButtonSymbols(QAbstractSpinBox::NoButtons);
  box->setMinimumWidth(box->fontMetrics().horizontalAdvance("0000000") + 16);
  return box;
}

// The "?" buttons: a message box titled "Help" with the information icon.
inline QPushButton* HelpButton(QWidget* parent, int id, std::function<std::string()> text) {
  auto* button = Named(new QPushButton("?", parent), id);
  button->setFixedWidth(touch::ControlHeight(button) + 8);
  QObject::connect(button, &QPushButton::clicked, parent, [parent, text] {
    QMessageBox::information(parent, FromEngine(LoadString(strings::kHelpTitle)), FromEngine(text()));
  });
  return button;
}

inline QPushButton* HelpButton(QWidget* parent, int id, int stringId) {
  return HelpButton(parent, id, [stringId] { return LoadString(stringId); });
}

// Selects the item of the text, or types the text into the combo box's field.
inline void ShowText(QComboBox* box, const std::string& text) {
  const int index = box->findText(FromEngine(text), Qt::MatchFixedString);
  if (index >= 0) box->setCurrentIndex(index);
  else if (box->isEditable()) box->setEditText(FromEngine(text));
  else box->setCurrentIndex(-1);
}

template <size_t N>
void SelectValue(QComboBox* box, const std::array<prefs::Choice, N>& choices, int value) {
  box->setCurrentIndex(-1);
  for (size_t i = 0; i < N; ++i)
    if (choices[i].value == value) box->setCurrentIndex(static_cast<int>(i));
}

template <size_t N>
int ChosenValue(const QComboBox* box, const std::array<prefs::Choice, N>& choices) {
  const int i = box->currentIndex();
  return i >= 0 && i < static_cast<int>(N) ? choices[i].value : -1;
}

template <size_t N>
QComboBox* ListBox(QWidget* parent, int id, const std::array<const char*, N>& texts) {
  auto* box = Named(new QComboBox(parent), id);
  for (const char* text : texts) box->addItem(text);
  return box;
}

template <size_t N>
QComboBox* ChoiceBox(QWidget* parent, int id, const std::array<prefs::Choice, N>& choices) {
  auto* box = Named(new QComboBox(parent), id);
  for (const prefs::Choice& c : choices) box->addItem(c.text);
  return box;
}

}  // namespace kestra::prefcontrols
