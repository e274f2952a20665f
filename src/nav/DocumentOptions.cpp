/*
 * Turns the stored "Options" section into one DocumentOptions value, key by key. Two settings go
 * to ProcessState instead of the result, so a second Read overwrites those shared values too.
 */
#include "nav/DocumentOptions.h"

#include "core/Geodesy.h"
#include "core/Numbers.h"
#include "core/ProcessState.h"
#include "core/Units.h"

namespace kestra {

namespace {

constexpr const char* kSection = "Options";

// Zero is a real latitude or longitude, so text that does not parse gives kNoAngle instead.
double DegreesOrNone(const std::string& text) {
  double value = 0;
  return TryParseDouble(text, value) ? value : kNoAngle;
}

}  // namespace

DocumentOptions DocumentOptions::Read(SettingsStore& store) {
  auto integer = [&](const char* key, int def) { return store.GetInt(kSection, key, def); };
  // A stored number other than 0 counts as true, so -1 switches a flag on.
  auto flag = [&](const char* key, int def) { return store.GetInt(kSection, key, def) != 0; };
  auto text = [&](const char* key) { return store.GetString(kSection, key, ""); };

  // The defaults passed below for members repeat the initialisers in the struct; change both
  // together.
  DocumentOptions o;
  o.port = text("Port");
  ProcessState::Get().showHints.store(flag("ShowHints2", 1));
  o.icon = flag("Icon", 0);
  o.autozoom = flag("Autozoom", 1);
  o.viewMask = integer("ViewMask", 11);
  o.rotateMask = integer("RotateMask", 263168);
  o.rotateNavaids = flag("RotateNavaids", 1);
  o.highNavaids = flag("HighNavaids", 0);
  o.vrpNavaids = flag("VRPNavaids", 0);
  o.approachMode = flag("ApprMode", 1);
  o.gearWarning = flag("GearWarning", 0);
  o.icaoPrefix = text("IcaoPrefix");
  o.schemeFile = text("SchemeFile");
  o.autoview = flag("Autoview", 1);
  o.approach = integer("Approach", 75);
  o.autoSequence = flag("AutoSequence", 0);
  o.tracking = flag("Tracking", 0);
  // The stored key differs from the member name; renaming the key would lose the saved value and
  // fall back to the default.
  o.mapMask = integer("MapMask2", 134088702);
  o.mapPref = integer("MapPref", 0);
  o.intelliBdryAlt = integer("IntelliBdryAlt", 0);
  ProcessState::Get().gyroConnected.store(integer("GyroConn", 0));
  o.viaGyro = integer("ViaGyro", 0);
  o.altUnit = integer("AltUnit", 0);
  o.displayPages = integer("DisplayPages", 128);
  o.displayPrivAirports = integer("DisplayPrivAirports", 0);
  o.altMode = integer("AltMode", 0);
  o.simLat = DegreesOrNone(text("SimLat"));
  o.simLon = DegreesOrNone(text("SimLon"));
  o.portGyro = text("PortGyro");
  o.baudGyro = text("BaudGyro");
  o.autoApprMode = integer("AutoApprMode", 1);
  o.ignoreMagVar = integer("IgnoreMagVar", 0);
  o.minObsHt = integer("MinObsHt", 5);
  o.gsUnit = integer("GsUnit", 0);
  o.logEnable = integer("LogEnable", 1);
  o.logStartVal = integer("LogStartVal", -1);
  o.logEndVal = integer("LogEndVal", -1);
  return o;
}

double DocumentOptions::ApproachSpeed() const {
  // Values below 1, and 1000, give 65 kt: 0 becomes 65.0, while 75 stays 75.0.
  return approach >= 1 && approach != 1000 ? approach : 65.0;
}

}  // namespace kestra
