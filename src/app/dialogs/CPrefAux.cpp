/*
 * Lays out the plug-in page and moves its settings between the controls and a PreferenceValues.
 * Fill() shows the values and enables the controls according to whether the plug-in is loaded;
 * Read() writes back the four editable settings and leaves the other fields as the caller passed
 * them. The version and problem labels are for display and are not read back.
 */
#include "app/dialogs/CPrefAux.h"

#include <QGridLayout>
#include <QLabel>

#include "app/dialogs/PreferenceControls.h"

namespace kestra {

namespace {

using namespace prefcontrols;

constexpr int kConnectedHelp = 1231;
constexpr int kViaGyroHelp = 1232;

}  // namespace

CPrefAux::CPrefAux(QWidget* parent) : PreferencePageWidget(parent) {
  setObjectName("CPrefAux");
  auto* grid = new QGridLayout(this);
  int row = 0;
  connected_ = Check(this, 1230, "Vanta attitude module connected");
  grid->addWidget(connected_, row, 0, 1, 2);
  grid->addWidget(HelpButton(this, 1231, kConnectedHelp), row++, 2);
  viaGyro_ = Check(this, 1232, "GPS receiver connected through the Vanta module");
  grid->addWidget(viaGyro_, row, 0, 1, 2);
  grid->addWidget(HelpButton(this, 1233, kViaGyroHelp), row++, 2);

  port_ = ListBox(this, 1234, prefs::kPorts);
  // Editable, so that a port missing from the list can be typed or shown.
  port_->setEditable(true);
  grid->addWidget(new QLabel("Port:", this), row, 0);
  grid->addWidget(port_, row++, 1);
  speed_ = ListBox(this, 1235, prefs::kSpeeds);
  speed_->setEditable(true);  // a stored speed off the list still shows
  grid->addWidget(new QLabel("Speed:", this), row, 0);
  grid->addWidget(speed_, row++, 1);

  version_ = Named(new QLabel(this), 1236);
  grid->addWidget(version_, row++, 0, 1, 3);
  problem_ = Named(new QLabel(this), 1237);
  problem_->setWordWrap(true);
  problem_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  grid->addWidget(problem_, row++, 0, 1, 3);
  // After the increments above, row is 6, one past the problem label. The empty row takes the
  // spare height and keeps the controls together at the top.
  grid->setRowStretch(row, 1);
  grid->setColumnStretch(1, 1);
}

void CPrefAux::Fill(const PreferenceValues& v) {
  connected_->setChecked(v.gyroConn != 0);
  viaGyro_->setChecked(v.viaGyro != 0);
  // An empty setting is shown as its default, and Read() takes whatever is shown. An empty speed
  // left untouched therefore comes back as "115200".
  ShowText(port_, v.portGyro.empty() ? kDefaultPort : v.portGyro);
  ShowText(speed_, v.baudGyro.empty() ? kDefaultSpeed : v.baudGyro);
  version_->setText(FromEngine("Plug-In Version: " + v.pluginVersion));
  problem_->setText(v.pluginProblem.empty() ? QString() : FromEngine("Not loaded: " + v.pluginProblem));
  problem_->setVisible(!v.pluginProblem.empty());
  // The casts give the list one element type; a braced list of different pointer types would not
  // compile in this loop.
  for (QWidget* control : {static_cast<QWidget*>(connected_), static_cast<QWidget*>(viaGyro_),
                           static_cast<QWidget*>(port_), static_cast<QWidget*>(speed_)})
    control->setEnabled(v.pluginLoaded);
}

// Disabled controls are read too, so the settings survive an OK while the plug-in is not loaded.
void CPrefAux::Read(PreferenceValues& v) const {
  v.gyroConn = connected_->isChecked() ? 1 : 0;
  v.viaGyro = viaGyro_->isChecked() ? 1 : 0;
  v.portGyro = NormalisePortName(ToEngine(port_->currentText()));
  v.baudGyro = ToEngine(speed_->currentText().trimmed());
}

}  // namespace kestra
