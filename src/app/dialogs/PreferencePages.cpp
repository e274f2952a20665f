/*
 * Builds pages of the preferences sheet and moves values between their controls and a
 * PreferenceValues. A page creates and lays out its controls in the constructor, Fill shows the
 * values in them, and Read writes them back. Fill and Read mirror each other through the same
 * tables, bit numbers and index shifts, so a change to one needs its counterpart in the other.
 * Some settings are covered only in part by the controls, such as the bit masks, so the object
 * passed to Read must already hold the current values.
 */
#include "app/dialogs/PreferencePages.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "app/dialogs/PreferenceControls.h"
#include "display/common/qt/TouchLayout.h"
#include "core/StringTable.h"
#include "display/common/qt/QtDisplay.h"

namespace kestra {

namespace {

using namespace prefcontrols;

// `bit` is a position, not a mask: with mask 5, bit 2 is set and bit 1 is not.
bool Bit(int mask, int bit) { return (mask & (1 << bit)) != 0; }
// Leaves the other bits alone: clearing bit 0 of 5 gives 4, and setting bit 1 of 5 gives 7.
void SetBit(int& mask, int bit, bool on) { mask = on ? (mask | (1 << bit)) : (mask & ~(1 << bit)); }

}  // namespace

// --- Pref1 --------------------------------------------------------------------------------

CGPSDialog::CGPSDialog(QWidget* parent) : PreferencePageWidget(parent) {
  setObjectName("CGPSDialog");
  auto* form = new QGridLayout(this);
  int row = 0;
  autoSet_ = Check(this, 1143, "Auto-set (software will auto-scan)");
  // The row number advances with the last widget placed in a row, so anything added to a row has
  // to go before the call with row++.
  form->addWidget(autoSet_, row, 0, 1, 2);
  form->addWidget(HelpButton(this, 1148, strings::kAutoSetPortHelp), row++, 2);

  port_ = Named(new QComboBox(this), 1015);
  // Editable, so that a port missing from the list can be typed, and so that ShowText can display
  // a stored one that is not listed. The speed box below works the same way.
  port_->setEditable(true);
  for (const char* name : prefs::kPorts) port_->addItem(name);
  form->addWidget(new QLabel("Port:", this), row, 0);
  form->addWidget(port_, row, 1);
  form->addWidget(HelpButton(this, 1146, strings::kPortHelp), row++, 2);

  speed_ = Named(new QComboBox(this), 1016);
  speed_->setEditable(true);
  for (const char* speed : prefs::kSpeeds) speed_->addItem(speed);
  form->addWidget(new QLabel("Speed:", this), row, 0);
  form->addWidget(speed_, row, 1);
  form->addWidget(HelpButton(this, 1147, strings::kSpeedHelp), row++, 2);
  connect(autoSet_, &QCheckBox::toggled, this, &CGPSDialog::FollowAutoSet);

  ignoreMagVar_ = Check(this, 1173, "Ignore Mag-Var Data from GPS");
  form->addWidget(ignoreMagVar_, row++, 0, 1, 3);
  obstacles_ = Check(this, 1174, "Min. Obs. Display Height (x00 ft)");
  // The two limits can only widen this field, not narrow it: Number accepts at least -99999 to
  // 999999. Read may therefore deliver a height outside them.
  minObsHt_ = Number(this, 1163, prefs::kMinObsMin, prefs::kMinObsMax);
  form->addWidget(obstacles_, row, 0);
  form->addWidget(minObsHt_, row++, 1);
  connect(obstacles_, &QCheckBox::toggled, minObsHt_, &QWidget::setEnabled);

  // The position in each of the two unit lists is itself the stored value, so reordering the texts
  // would change the meaning of saved settings.
  gsUnit_ = ListBox(this, 1179, prefs::kDistanceUnits);
  altUnit_ = ListBox(this, 1181, prefs::kAltitudeUnits);
  auto* units = new QHBoxLayout;
  units->addWidget(gsUnit_);
  units->addWidget(new QLabel("Alt.", this));
  units->addWidget(altUnit_);
  form->addWidget(new QLabel("Display Unit", this), row, 0);
  form->addLayout(units, row++, 1);

  defaultPage_ = ChoiceBox(this, 1164, prefs::kDefaultPages);
  form->addWidget(new QLabel("Default Page:", this), row, 0);
  form->addWidget(defaultPage_, row++, 1);
  defaultRange_ = ChoiceBox(this, 1165, prefs::kDefaultRanges);
  form->addWidget(new QLabel("Default Range:", this), row, 0);
  form->addWidget(defaultRange_, row++, 1);
  form->setRowStretch(row, 1);
  form->setColumnStretch(1, 1);
}

// Disabling the boxes does not empty them: Read still returns their port and speed while auto-set
// is on.
void CGPSDialog::FollowAutoSet() {
  port_->setEnabled(!autoSet_->isChecked());
  speed_->setEnabled(!autoSet_->isChecked());
}

void CGPSDialog::Fill(const PreferenceValues& v) {
  autoSet_->setChecked(v.autoSetPort);
  ShowText(port_, v.port);
  ShowText(speed_, v.speed);
  FollowAutoSet();
  ignoreMagVar_->setChecked(v.ignoreMagVar);
  obstacles_->setChecked(v.obstaclesShown);
  minObsHt_->setValue(v.minObsHt);
  // toggled is sent only when the state changes. A new check box is off, so filling it with false
  // sends nothing, and the field would stay enabled without this line.
  minObsHt_->setEnabled(v.obstaclesShown);
  // A unit outside 0 to 2 falls back to the first entry, so a stored 3 or -1 shows as 0 and is
  // read back as 0. The altitude unit below does the same for everything but 1.
  gsUnit_->setCurrentIndex(v.gsUnit >= 0 && v.gsUnit < 3 ? v.gsUnit : 0);
  altUnit_->setCurrentIndex(v.altUnit == 1 ? 1 : 0);
  // A stored value with no entry in the table leaves the box without a selection, and ChosenValue
  // then gives -1 in Read. The range box behaves alike.
  SelectValue(defaultPage_, prefs::kDefaultPages, v.defaultPage);
  SelectValue(defaultRange_, prefs::kDefaultRanges, v.defaultRange);
}

void CGPSDialog::Read(PreferenceValues& v) const {
  v.autoSetPort = autoSet_->isChecked();
  v.port = ToEngine(port_->currentText());
  v.speed = ToEngine(speed_->currentText().trimmed());
  v.ignoreMagVar = ignoreMagVar_->isChecked();
  v.obstaclesShown = obstacles_->isChecked();
  v.minObsHt = minObsHt_->value();
  v.gsUnit = gsUnit_->currentIndex();
  v.altUnit = altUnit_->currentIndex();
  v.defaultPage = ChosenValue(defaultPage_, prefs::kDefaultPages);
  v.defaultRange = ChosenValue(defaultRange_, prefs::kDefaultRanges);
}

// --- Prefs2 -------------------------------------------------------------------------------

CSwitchesPrefDialog::CSwitchesPrefDialog(QWidget* parent) : PreferencePageWidget(parent) {
  setObjectName("CSwitchesPrefDialog");
  auto* grid = new QGridLayout(this);
  // Ties a check box to the bool it edits through a pointer to member. A new plain switch needs
  // just a row in one of the two tables; Fill and Read pick it up from switches_.
  struct Item {
    int id;
    const char* text;
    bool PreferenceValues::*member;
  };
  static const Item kLeft[] = {{1059, "Auto-sequence flight-plan waypts", &PreferenceValues::autoSequence},
                               {1021, "Enable hint/help messages", &PreferenceValues::showHints},
                               {1023, "Display navaids as icons", &PreferenceValues::icon},
                               {1024, "Auto zoom", &PreferenceValues::autozoom},
                               {1005, "Auto view", &PreferenceValues::autoview},
                               {1026, "Rotate Low/[High]/Term/[VRP]/Off navaids", &PreferenceValues::rotateNavaids},
                               {1025, "Enable High", &PreferenceValues::highNavaids},
                               {1168, "Enable VRP", &PreferenceValues::vrpNavaids}};
  static const Item kRight[] = {{1027, "Enable landing-gear warning", &PreferenceValues::gearWarning},
                                {1171, "Enable Auto-Approach-Mode", &PreferenceValues::autoApprMode},
                                {1068, "Enable Vert/Horz Approach Guidance", &PreferenceValues::approachGuidance},
                                {1195, "Display Private Airports", &PreferenceValues::privateAirports}};
  int row = 0;
  for (const Item& item : kLeft) {
    QCheckBox* box = Check(this, item.id, item.text);
    // Only the layout differs for these two; their state does not follow the rotation switch.
    if (item.id == 1025 || item.id == 1168) {
      // "Enable High" and "Enable VRP" belong to the rotation switch above them.
      auto* indented = new QHBoxLayout;
      indented->addSpacing(box->fontMetrics().height() * 3 / 2);
      indented->addWidget(box, 1);
      grid->addLayout(indented, row++, 0);
    } else {
      grid->addWidget(box, row++, 0);
    }
    switches_.push_back({box, item.member});
  }
  int right = 0;
  for (const Item& item : kRight) {
    QCheckBox* box = Check(this, item.id, item.text);
    // Spans two columns because the rows below put a label or check box in column 1 and a number
    // field in column 2.
    grid->addWidget(box, right++, 1, 1, 2);
    switches_.push_back({box, item.member});
  }
  approach_ = Number(this, 1056, prefs::kApproachMin, prefs::kApproachMax);
  grid->addWidget(new QLabel("Approach ground speed (kts)", this), right, 1);
  grid->addWidget(approach_, right++, 2);
  intelli_ = Check(this, 1137, "Intelli Airspace +/- feet");
  intelliAltitude_ = Number(this, 1139, prefs::kIntelliMin, prefs::kIntelliMax);
  grid->addWidget(intelli_, right, 1);
  grid->addWidget(intelliAltitude_, right++, 2);
  flightLog_ = Check(this, 1197, "Enable Flight-Logs (Actv Spd)");
  flightLogSpeed_ = Number(this, 1198, prefs::kLogSpeedMin, prefs::kLogSpeedMax);
  grid->addWidget(flightLog_, right, 1);
  grid->addWidget(flightLogSpeed_, right++, 2);
  // The spare height goes to the first row that both columns leave free: eight switches on the
  // left and seven rows on the right make that row 8.
  grid->setRowStretch(std::max(row, right), 1);
  grid->setColumnStretch(0, 1);
  grid->setColumnStretch(1, 1);
}

void CSwitchesPrefDialog::Fill(const PreferenceValues& v) {
  // The member pointer is applied to the object passed in, so one list serves Fill here and Read
  // below.
  for (const Switch& s : switches_) s.box->setChecked(v.*s.member);
  approach_->setValue(v.approach);
  intelli_->setChecked(v.intelliAirspace);
  intelliAltitude_->setValue(v.intelliAltitude);
  flightLog_->setChecked(v.flightLog);
  flightLogSpeed_->setValue(v.flightLogSpeed);
}

void CSwitchesPrefDialog::Read(PreferenceValues& v) const {
  for (const Switch& s : switches_) v.*s.member = s.box->isChecked();
  v.approach = approach_->value();
  v.intelliAirspace = intelli_->isChecked();
  v.intelliAltitude = intelliAltitude_->value();
  v.flightLog = flightLog_->isChecked();
  v.flightLogSpeed = flightLogSpeed_->value();
}

// --- Prefs3 -------------------------------------------------------------------------------

CAdvancedPrefDialog::CAdvancedPrefDialog(const std::vector<std::string>& schemes,
                                         const std::vector<std::string>& databases, FindPosition findPosition,
                                         IdentifierCompleter::Lookup choices, QWidget* parent)
    : PreferencePageWidget(parent), findPosition_(std::move(findPosition)) {
  setObjectName("CAdvancedPrefDialog");
  auto* layout = new QVBoxLayout(this);
  auto* top = new QFormLayout;
  icaoPrefix_ = Named(new QLineEdit(this), 1039);
  icaoPrefix_->setMaxLength(2);
  top->addRow("Default ICAO Prefix:", icaoPrefix_);
  scheme_ = Named(new QComboBox(this), 1050);
  for (const std::string& name : schemes) scheme_->addItem(FromEngine(name));
  top->addRow("Color Scheme", scheme_);
  layout->addLayout(top);

  auto* sim = new QGroupBox("Sim-mode Start Position", this);
  auto* simGrid = new QGridLayout(sim);
  startPlace_ = Named(new QComboBox(sim), 1008);
  // Has to come before lineEdit() is used further down, since a combo box that is not editable has
  // no line edit.
  startPlace_->setEditable(true);
  // Otherwise Enter would add the typed identifier to the list of databases.
  startPlace_->setInsertPolicy(QComboBox::NoInsert);
  for (const std::string& name : databases) startPlace_->addItem(FromEngine(name));
  // Adding the first item to an empty box can select it. Clearing the selection keeps a database
  // the pilot never picked from being read as the start place.
  startPlace_->setCurrentIndex(-1);
  // The box's own completion of database names would fight the identifiers offered.
  startPlace_->setCompleter(nullptr);
  connect(IdentifierCompleter::Attach(startPlace_->lineEdit(), std::move(choices)), &IdentifierCompleter::Chosen, this,
          &CAdvancedPrefDialog::TakeStartFromIdentifier);
  simGrid->addWidget(new QLabel("Select Db or Enter Navaid/Airport:", sim), 0, 0, 1, 4);
  simGrid->addWidget(startPlace_, 1, 0, 1, 3);
  simGrid->addWidget(HelpButton(sim, 1072, strings::kSimStartHelp), 1, 3);
  simLat_ = Named(new QLineEdit(sim), 1051);
  simLon_ = Named(new QLineEdit(sim), 1052);
  simGrid->addWidget(new QLabel("Lat:", sim), 2, 0);
  simGrid->addWidget(simLat_, 2, 1);
  simGrid->addWidget(new QLabel("Lon:", sim), 2, 2);
  simGrid->addWidget(simLon_, 2, 3);
  simGrid->setColumnStretch(1, 1);
  simGrid->setColumnStretch(3, 1);
  layout->addWidget(sim);
  // An identifier typed into the place box fills the two coordinates.
  connect(startPlace_->lineEdit(), &QLineEdit::editingFinished, this, &CAdvancedPrefDialog::TakeStartFromIdentifier);
  // A name picked from the list is looked up just as typed text is.
  connect(startPlace_, &QComboBox::activated, this, &CAdvancedPrefDialog::TakeStartFromIdentifier);

  auto* fonts = new QFormLayout;
  fontFace_ = Named(new QComboBox(this), 1077);
  // Bitmap faces are left out because they exist only in fixed sizes, while the size is chosen
  // separately below.
  for (const QString& family : QFontDatabase::families(QFontDatabase::Latin))
    if (QFontDatabase::isScalable(family)) fontFace_->addItem(family);
  fontSize_ = ListBox(this, 1237, prefs::kFontSizes);
  fonts->addRow("Font:", fontFace_);
  fonts->addRow("Font Size:", fontSize_);
  layout->addLayout(fonts);
  layout->addStretch(1);
}

// An empty or unknown identifier leaves both coordinates as they are. A known one replaces them,
// including anything typed there by hand.
void CAdvancedPrefDialog::TakeStartFromIdentifier() {
  const std::string ident = ToEngine(startPlace_->currentText().trimmed());
  if (ident.empty() || !findPosition_) return;
  if (auto position = findPosition_(ident)) {
    simLat_->setText(FromEngine(position->first));
    simLon_->setText(FromEngine(position->second));
  }
}

// The place box is not filled from the values: it is a way to enter coordinates, and the stored
// position shows in the latitude and longitude fields.
void CAdvancedPrefDialog::Fill(const PreferenceValues& v) {
  icaoPrefix_->setText(FromEngine(v.icaoPrefix));
  ShowText(scheme_, v.scheme);
  simLat_->setText(FromEngine(v.simLat));
  simLon_->setText(FromEngine(v.simLon));
  // A face the screen does not offer still shows, so OK does not change it.
  if (fontFace_->findText(FromEngine(v.fontFace)) < 0) fontFace_->addItem(FromEngine(v.fontFace));
  // On a box that is not editable this selects an existing item and does nothing for an unknown
  // text, so the face has to be in the list by now.
  fontFace_->setCurrentText(FromEngine(v.fontFace));
  // Stored sizes start at -1 and list positions at 0: -1 selects the first entry and 0 the second.
  // Read takes the 1 off again.
  fontSize_->setCurrentIndex(v.fontSize + 1);
}

void CAdvancedPrefDialog::Read(PreferenceValues& v) const {
  v.icaoPrefix = ToEngine(icaoPrefix_->text().trimmed().toUpper());
  // A scheme name not in the list leaves nothing selected in Fill; the stored name is then kept
  // instead of being overwritten with an empty one.
  if (scheme_->currentIndex() >= 0) v.scheme = ToEngine(scheme_->currentText());
  v.simLat = ToEngine(simLat_->text().trimmed());
  v.simLon = ToEngine(simLon_->text().trimmed());
  v.simPlace = ToEngine(startPlace_->currentText().trimmed());
  // An empty place, or a page without a lookup function, counts as found, so only a place that was
  // looked up in vain gives false. The coordinates are not changed here.
  v.simPlaceFound = v.simPlace.empty() || !findPosition_ || findPosition_(v.simPlace).has_value();
  v.fontFace = ToEngine(fontFace_->currentText());
  v.fontSize = fontSize_->currentIndex() - 1;
}

// --- Map ----------------------------------------------------------------------------------

CMapDialog::CMapDialog(QWidget* parent) : PreferencePageWidget(parent) {
  setObjectName("CMapDialog");
  auto* layout = new QVBoxLayout(this);
  mapOn_ = new QCheckBox("Enable Map Display", this);
  mapOn_->setObjectName("mapOn");
  layout->addWidget(mapOn_);
  auto* elements = new QGroupBox("Map Elements", this);
  auto* grid = new QGridLayout(elements);
  int row = 0;
  // One pass adds to both features_ and labels_, so index i means the same table entry in
  // features_, labels_ and kMapFeatures. Fill, Read and FollowChecks depend on this.
  for (const prefs::MapFeature& f : prefs::kMapFeatures) {
    auto* feature = new QCheckBox(f.text, elements);
    feature->setObjectName(QString("mapBit%1").arg(f.bit));
    auto* label = new QCheckBox("Label", elements);
    label->setObjectName(QString("mapBit%1").arg(f.labelBit));
    // A label box that is not shown is still created. It keeps the two lists equally long and
    // carries its bit unchanged from Fill to Read.
    label->setVisible(f.labelShown);
    grid->addWidget(feature, row, 0);
    grid->addWidget(label, row++, 1);
    features_.push_back(feature);
    labels_.push_back(label);
    connect(feature, &QCheckBox::toggled, this, &CMapDialog::FollowChecks);
  }
  grid->setColumnStretch(0, 1);
  layout->addWidget(elements);
  connect(mapOn_, &QCheckBox::toggled, this, &CMapDialog::FollowChecks);

  auto* terrain = new QHBoxLayout;
  absolute_ = new QRadioButton("Absolute", this);
  absolute_->setObjectName("altModeAbsolute");
  relative_ = new QRadioButton("Relative", this);
  relative_->setObjectName("altModeRelative");
  // The group makes the two buttons exclusive, so Fill checks just one of them and Read asks only
  // relative_.
  auto* group = new QButtonGroup(this);
  group->addButton(absolute_);
  group->addButton(relative_);
  terrain->addWidget(absolute_);
  terrain->addWidget(relative_);
  // HelpButton names its button by control number; the name set below replaces that one.
  QPushButton* terrainHelp = HelpButton(this, 0, [] {
    return std::string(
        "In Absolute mode, color is assigned by actual elevation.\n\nIn Relative mode, color is assigned by the "
        "differential between the current aircraft altitude and the actual elevation.\n\n\tRed=Within 500 "
        "ft.\n\tOrange=Between 500-1000 ft.\n\tAbsolute Color=Greater than 1000 ft.");
  });
  terrainHelp->setObjectName("altModeHelp");
  terrain->addWidget(terrainHelp);
  terrain->addStretch(1);
  layout->addLayout(terrain);
  offOnApproach_ = new QCheckBox("Disable Map/Bdry During Approach", this);
  offOnApproach_->setObjectName("mapOffOnApproach");
  layout->addWidget(offOnApproach_);
  layout->addStretch(1);
}

// A label can be changed only while the map and its own feature are on. Disabled boxes keep their
// check marks, so switching the map off and on again loses no choice.
void CMapDialog::FollowChecks() {
  const bool on = mapOn_->isChecked();
  for (size_t i = 0; i < features_.size(); ++i) {
    features_[i]->setEnabled(on);
    labels_[i]->setEnabled(on && features_[i]->isChecked());
  }
}

void CMapDialog::Fill(const PreferenceValues& v) {
  // The stored bit means "off", hence the negation here and in Read: a mask of 0 shows the map as
  // enabled with no features checked.
  mapOn_->setChecked(!Bit(v.mapMask, prefs::kMapOffBit));
  for (size_t i = 0; i < prefs::kMapFeatures.size(); ++i) {
    features_[i]->setChecked(Bit(v.mapMask, prefs::kMapFeatures[i].bit));
    labels_[i]->setChecked(Bit(v.mapMask, prefs::kMapFeatures[i].labelBit));
  }
  // Needed even though the boxes are connected: those already in the wanted state send no signal,
  // as when a new page is filled with the map off.
  FollowChecks();
  (v.altMode == 1 ? relative_ : absolute_)->setChecked(true);
  offOnApproach_->setChecked(Bit(v.mapPref, 0));
}

void CMapDialog::Read(PreferenceValues& v) const {
  // Only the bits of the boxes change; the others keep what the settings hold.
  SetBit(v.mapMask, prefs::kMapOffBit, !mapOn_->isChecked());
  for (size_t i = 0; i < prefs::kMapFeatures.size(); ++i) {
    SetBit(v.mapMask, prefs::kMapFeatures[i].bit, features_[i]->isChecked());
    SetBit(v.mapMask, prefs::kMapFeatures[i].labelBit, labels_[i]->isChecked());
  }
  // Fill shows every mode but 1 as Absolute, so any such value comes back as 0.
  v.altMode = relative_->isChecked() ? 1 : 0;
  SetBit(v.mapPref, 0, offOnApproach_->isChecked());
}

// --- Pages --------------------------------------------------------------------------------

CViewPagesDialog::CViewPagesDialog(QWidget* parent) : PreferencePageWidget(parent) {
  setObjectName("CViewPagesDialog");
  auto* layout = new QVBoxLayout(this);
  auto* group = new QGroupBox(FromEngine(LoadString(strings::kViewablePages)), this);
  auto* grid = new QGridLayout(group);
  // Matched to kViewablePages by index, so an entry added or moved there needs the same change
  // here.
  static const int kIds[] = {1184, 1187, 1188, 1186, 1191, 1189, 1190, 1192};
  for (size_t i = 0; i < prefs::kViewablePages.size(); ++i) {
    QCheckBox* box = Check(group, kIds[i], prefs::kViewablePages[i].text);
    // Fills column by column, four boxes to each: index 5 lands in row 1 of column 1.
    grid->addWidget(box, static_cast<int>(i % 4), static_cast<int>(i / 4));
    boxes_.push_back(box);
  }
  layout->addWidget(group);
  layout->addStretch(1);
}

void CViewPagesDialog::Fill(const PreferenceValues& v) {
  // A set bit hides its page, so the box shows the opposite. The table value is a bit position: a
  // mask of 4 unchecks the page whose value is 2, and a mask of 0 checks them all.
  for (size_t i = 0; i < boxes_.size(); ++i) boxes_[i]->setChecked(!Bit(v.displayPages, prefs::kViewablePages[i].value));
}

void CViewPagesDialog::Read(PreferenceValues& v) const {
  // Bits that belong to no box in the table keep their stored state.
  for (size_t i = 0; i < boxes_.size(); ++i) SetBit(v.displayPages, prefs::kViewablePages[i].value, !boxes_[i]->isChecked());
}

}  // namespace kestra
