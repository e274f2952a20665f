/*
 * Builds the traffic page's controls and moves their values to and from PreferenceValues. Fill
 * loads the controls, Read copies them back, and FollowSource keeps the port box in step with the
 * chosen source in between.
 */
#include "app/dialogs/TrafficPrefPage.h"

#include <QGridLayout>
#include <QLabel>

#include "app/dialogs/PreferenceControls.h"

namespace kestra {

using namespace prefcontrols;

TrafficPrefPage::TrafficPrefPage(QWidget* parent) : PreferencePageWidget(parent) {
  setObjectName("TrafficPrefPage");
  auto* form = new QGridLayout(this);
  int row = 0;
  source_ = ChoiceBox(this, 1401, prefs::kTrafficSources);
  form->addWidget(new QLabel("Traffic from:", this), row, 0);
  form->addWidget(source_, row++, 1);
  port_ = Named(new QComboBox(this), 1402);
  port_->setEditable(true);
  for (const char* name : prefs::kTrafficPorts) port_->addItem(name);
  form->addWidget(new QLabel("Its port:", this), row, 0);
  form->addWidget(port_, row++, 1);
  band_ = ChoiceBox(this, 1403, prefs::kTrafficBands);
  form->addWidget(new QLabel("Show traffic:", this), row, 0);
  form->addWidget(band_, row++, 1);
  alerts_ = Check(this, 1404, "Traffic alerts (\"TRAFFIC\" and the chime)");
  form->addWidget(alerts_, row++, 0, 1, 2);
  form->setRowStretch(row, 1);
  form->setColumnStretch(1, 1);
  connect(source_, &QComboBox::currentIndexChanged, this, &TrafficPrefPage::FollowSource);
}

void TrafficPrefPage::FollowSource() {
  // The port can be edited only while the traffic has a port of its own.
  port_->setEnabled(ChosenValue(source_, prefs::kTrafficSources) == static_cast<int>(TrafficOptions::Source::kOwnPort));
}

void TrafficPrefPage::Fill(const PreferenceValues& v) {
  SelectValue(source_, prefs::kTrafficSources, static_cast<int>(v.traffic.source));
  // An empty stored port shows the first entry of the port list, and Read then returns that text.
  ShowText(port_, v.traffic.port.empty() ? std::string(prefs::kTrafficPorts[0]) : v.traffic.port);
  SelectValue(band_, prefs::kTrafficBands, v.traffic.bandFt);
  if (band_->currentIndex() < 0) {
    // A band set in kestra.ini by hand is offered as it is.
    band_->addItem(QString("Within %1 ft").arg(v.traffic.bandFt), v.traffic.bandFt);
    band_->setCurrentIndex(band_->count() - 1);
  }
  alerts_->setChecked(v.traffic.alertsOn);
  // Called directly because Qt sends no change signal when the index selected is already the
  // current one.
  FollowSource();
}

void TrafficPrefPage::Read(PreferenceValues& v) const {
  const int source = ChosenValue(source_, prefs::kTrafficSources);
  v.traffic.source = source < 0 ? TrafficOptions::Source::kReceiverPort : static_cast<TrafficOptions::Source>(source);
  // Read even while the box is disabled, so the port text is kept when another source is chosen.
  v.traffic.port = ToEngine(port_->currentText().trimmed());
  // A band added by Fill is not in the table, so its number comes from the item's data: "Within
  // 3500 ft" gives 3500. With neither, bandFt stays as it was.
  const int band = ChosenValue(band_, prefs::kTrafficBands);
  if (band >= 0) v.traffic.bandFt = band;
  else if (band_->currentData().isValid()) v.traffic.bandFt = band_->currentData().toInt();
  v.traffic.alertsOn = alerts_->isChecked();
}

}  // namespace kestra
