#pragma once
#include <string>

#include "core/SettingsStore.h"
#include "core/Units.h"

namespace kestra {

// The program's options while it runs: read once from section "Options" when the document is
// made; the rest of the system reads these members, not the store. Flags hold 0 or 1.
struct DocumentOptions {
  // The display unit of distances and speeds the pilot chose.
  DistanceUnit Unit() const { return DistanceUnitOf(gsUnit); }

  std::string port;
  bool icon = false;
  bool autozoom = true;
  int viewMask = 11;
  int rotateMask = 263168;
  bool rotateNavaids = true;
  bool highNavaids = false;
  bool vrpNavaids = false;
  bool approachMode = true;
  bool gearWarning = false;
  std::string icaoPrefix;
  std::string schemeFile;
  bool autoview = true;
  int approach = 75;
  bool autoSequence = false;
  bool tracking = false;
  int mapMask = 134088702;
  int mapPref = 0;
  int intelliBdryAlt = 0;
  int viaGyro = 0;
  int altUnit = 0;
  int displayPages = 128;
  int displayPrivAirports = 0;
  int altMode = 0;
  double simLat = 1000.0;  // degrees; 1000.0 when the setting is unreadable
  double simLon = 1000.0;
  std::string portGyro;
  std::string baudGyro;
  int autoApprMode = 1;
  int ignoreMagVar = 0;
  int minObsHt = 5;
  int gsUnit = 0;  // "GsUnit": see DistanceUnit
  int logEnable = 1;
  int logStartVal = -1;
  int logEndVal = -1;

  // Reads every option with its default. Also sets the process-wide values: the display unit,
  // the hint switch and the attitude-module switch.
  static DocumentOptions Read(SettingsStore& store);

  // "Approach" when it is a usable speed, otherwise 65 kt.
  double ApproachSpeed() const;
};

}  // namespace kestra
