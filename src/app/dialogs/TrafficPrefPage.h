#pragma once
#include <QCheckBox>
#include <QComboBox>

#include "app/dialogs/CPrefsSheet.h"

namespace kestra {

// "Traffic": where the traffic comes from (none, the receiver's own port, or a port of its
// own such as an ADS-B box's gdl90://:4000), the altitude band shown, and the alerts.
class TrafficPrefPage : public PreferencePageWidget {
  Q_OBJECT

 public:
  explicit TrafficPrefPage(QWidget* parent = nullptr);
  void Fill(const PreferenceValues& values) override;
  void Read(PreferenceValues& values) const override;

 private:
  void FollowSource();

  QComboBox* source_;
  QComboBox* port_;
  QComboBox* band_;
  QCheckBox* alerts_;
};

}  // namespace kestra
