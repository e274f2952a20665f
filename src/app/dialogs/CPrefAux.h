#pragma once
#include "app/dialogs/CPrefsSheet.h"

class QCheckBox;
class QComboBox;
class QLabel;

namespace kestra {

// "Plug-In": the attitude module's switches, port and speed, its library's version and why the
// library is not loaded when it was refused. All controls are disabled while it is not loaded.
class CPrefAux : public PreferencePageWidget {
  Q_OBJECT

 public:
  // Shown for an empty port or speed; COM1 is the receiver's usual port.
  static constexpr const char* kDefaultPort = "COM2";
  static constexpr const char* kDefaultSpeed = "115200";

  explicit CPrefAux(QWidget* parent = nullptr);
  void Fill(const PreferenceValues& values) override;
  void Read(PreferenceValues& values) const override;

 private:
  QCheckBox* connected_;
  QCheckBox* viaGyro_;
  QComboBox* port_;
  QComboBox* speed_;
  QLabel* version_;
  QLabel* problem_;  // why the library was refused or switched off
};

}  // namespace kestra
