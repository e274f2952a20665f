#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/dialogs/CPrefsSheet.h"
#include "display/common/qt/IdentifierCompleter.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace kestra {

// "Pref1": receiver port and speed, units, obstacles, default page and range.
class CGPSDialog : public PreferencePageWidget {
  Q_OBJECT

 public:
  explicit CGPSDialog(QWidget* parent = nullptr);
  void Fill(const PreferenceValues& values) override;
  void Read(PreferenceValues& values) const override;

 private:
  void FollowAutoSet();

  QCheckBox* autoSet_;
  QComboBox* port_;
  QComboBox* speed_;
  QCheckBox* ignoreMagVar_;
  QCheckBox* obstacles_;
  QSpinBox* minObsHt_;
  QComboBox* gsUnit_;
  QComboBox* altUnit_;
  QComboBox* defaultPage_;
  QComboBox* defaultRange_;
};

// "Prefs2": display, navigation and logging switches.
class CSwitchesPrefDialog : public PreferencePageWidget {
  Q_OBJECT

 public:
  explicit CSwitchesPrefDialog(QWidget* parent = nullptr);
  void Fill(const PreferenceValues& values) override;
  void Read(PreferenceValues& values) const override;

 private:
  struct Switch {
    QCheckBox* box;
    bool PreferenceValues::*member;
  };
  std::vector<Switch> switches_;
  QSpinBox* approach_;
  QCheckBox* intelli_;
  QSpinBox* intelliAltitude_;
  QCheckBox* flightLog_;
  QSpinBox* flightLogSpeed_;
};

// "Prefs3": ICAO prefix, colour scheme, simulator start position and fonts.
class CAdvancedPrefDialog : public PreferencePageWidget {
  Q_OBJECT

 public:
  // The position (decimal degrees, as texts) of a database's name or of a typed navaid or
  // airport identifier.
  using FindPosition = std::function<std::optional<std::pair<std::string, std::string>>(const std::string& ident)>;

  // `databases`: the names offered for the start position; `choices`: the identifiers offered
  // as one is typed there.
  CAdvancedPrefDialog(const std::vector<std::string>& schemes, const std::vector<std::string>& databases,
                      FindPosition findPosition, IdentifierCompleter::Lookup choices = {}, QWidget* parent = nullptr);
  void Fill(const PreferenceValues& values) override;
  void Read(PreferenceValues& values) const override;

 private:
  void TakeStartFromIdentifier();

  FindPosition findPosition_;
  QLineEdit* icaoPrefix_;
  QComboBox* scheme_;
  QComboBox* startPlace_;
  QLineEdit* simLat_;
  QLineEdit* simLon_;
  QComboBox* fontFace_;
  QComboBox* fontSize_;
};

// "Map": base-map features, their labels and the terrain mode.
class CMapDialog : public PreferencePageWidget {
  Q_OBJECT

 public:
  explicit CMapDialog(QWidget* parent = nullptr);
  void Fill(const PreferenceValues& values) override;
  void Read(PreferenceValues& values) const override;

 private:
  void FollowChecks();

  QCheckBox* mapOn_;
  std::vector<QCheckBox*> features_;
  std::vector<QCheckBox*> labels_;
  QRadioButton* absolute_;
  QRadioButton* relative_;
  QCheckBox* offOnApproach_;
};

// "Pages": the pages Next Page visits.
class CViewPagesDialog : public PreferencePageWidget {
  Q_OBJECT

 public:
  explicit CViewPagesDialog(QWidget* parent = nullptr);
  void Fill(const PreferenceValues& values) override;
  void Read(PreferenceValues& values) const override;

 private:
  std::vector<QCheckBox*> boxes_;
};

}  // namespace kestra
