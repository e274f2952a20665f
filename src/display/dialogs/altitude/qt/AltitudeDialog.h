#pragma once
#include <QDialog>

class QCheckBox;
class QLineEdit;

namespace kestra {

// "Altitude Adjust": the altitude read on the altimeter, whether to keep adjusting and when
// to ask again. The view computes the correction from the fields on OK.
class AltitudeDialog : public QDialog {
  Q_OBJECT

 public:
  AltitudeDialog(int shownAltitude, bool metres, bool enabled, int minutes, QWidget* parent = nullptr);

  void accept() override;

  double Altitude() const { return altitude_; }
  bool AdjustEnabled() const;
  int Minutes() const { return minutes_; }

 private:
  QLineEdit* altitudeField_ = nullptr;
  QCheckBox* enabled_ = nullptr;
  QLineEdit* minutesField_ = nullptr;
  bool metres_ = false;
  double altitude_ = 0;
  int minutes_ = 0;
};

}  // namespace kestra
