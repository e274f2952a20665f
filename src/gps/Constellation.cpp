/*
 * Brings the satellite numbering of different receivers to one pair of system and number. A talker
 * or a system ID is first turned into a constellation, which can then serve as the hint for
 * reading the satellite number. The remaining functions give a constellation's name and letter for
 * display.
 */
#include "gps/Constellation.h"

namespace kestra {

// Takes the two letters alone and compares them exactly, so "gp" or a whole "GPGGA" gives kOther.
Constellation ConstellationOfTalker(std::string_view talker) {
  if (talker == "GP") return Constellation::kGps;
  if (talker == "GL") return Constellation::kGlonass;
  if (talker == "GA") return Constellation::kGalileo;
  if (talker == "GB" || talker == "BD") return Constellation::kBeidou;
  if (talker == "GQ" || talker == "QZ") return Constellation::kQzss;
  if (talker == "GI") return Constellation::kNavic;
  return Constellation::kOther;
}

Constellation ConstellationOfSystemId(int systemId) {
  switch (systemId) {
    case 1: return Constellation::kGps;
    case 2: return Constellation::kGlonass;
    case 3: return Constellation::kGalileo;
    case 4: return Constellation::kBeidou;
    case 5: return Constellation::kQzss;
    case 6: return Constellation::kNavic;
    default: return Constellation::kOther;
  }
}

// A hint other than GPS or kOther fixes the system, and just the number is shifted: with a GLONASS
// hint both 70 and 6 give slot 6. Numbers outside the known ranges are kept as they are, so the
// result is not certain to lie within the system's range.
SatelliteId IdentifySatellite(Constellation hint, int n) {
  using C = Constellation;
  switch (hint) {
    case C::kGlonass:
      if (n >= 65 && n <= 96) return {C::kGlonass, n - 64};
      return {C::kGlonass, n};
    case C::kGalileo:
      if (n >= 301 && n <= 336) return {C::kGalileo, n - 300};
      return {C::kGalileo, n};
    case C::kBeidou:
      if (n >= 201 && n <= 263) return {C::kBeidou, n - 200};
      if (n >= 401 && n <= 463) return {C::kBeidou, n - 400};
      return {C::kBeidou, n};
    case C::kQzss:
      if (n >= 193 && n <= 202) return {C::kQzss, n - 192};
      return {C::kQzss, n};
    case C::kNavic: return {C::kNavic, n};
    case C::kSbas:
      // The offset of 87 maps 33 to PRN 120 and 64 to PRN 151.
      if (n >= 33 && n <= 64) return {C::kSbas, n + 87};
      return {C::kSbas, n};
    case C::kGps:
    case C::kOther:
      break;
  }
  // One range for every system, as NMEA 2.x and 4.0 receivers (and the GN talker) give them.
  if (n >= 1 && n <= 32) return {C::kGps, n};
  if (n >= 33 && n <= 64) return {C::kSbas, n + 87};
  if (n >= 65 && n <= 96) return {C::kGlonass, n - 64};
  if (n >= 120 && n <= 158) return {C::kSbas, n};
  // QZSS and BeiDou overlap at 201 and 202, and the order decides: without a system hint 201 is
  // QZSS 9, whereas with the BeiDou hint it is BeiDou 1.
  if (n >= 193 && n <= 202) return {C::kQzss, n - 192};
  if (n >= 201 && n <= 263) return {C::kBeidou, n - 200};
  if (n >= 301 && n <= 336) return {C::kGalileo, n - 300};
  if (n >= 401 && n <= 463) return {C::kBeidou, n - 400};
  // A number no range claims, such as 159, stays with GPS if the talker named it.
  return {hint == C::kGps ? C::kGps : C::kOther, n};
}

std::string_view ConstellationName(Constellation c) {
  switch (c) {
    case Constellation::kGps: return "GPS";
    case Constellation::kSbas: return "SBAS";
    case Constellation::kGlonass: return "GLONASS";
    case Constellation::kGalileo: return "Galileo";
    case Constellation::kBeidou: return "BeiDou";
    case Constellation::kQzss: return "QZSS";
    case Constellation::kNavic: return "NavIC";
    case Constellation::kOther: break;
  }
  return "other";
}

char ConstellationLetter(Constellation c) {
  switch (c) {
    case Constellation::kGps: return 'G';
    case Constellation::kSbas: return 'S';
    case Constellation::kGlonass: return 'R';
    case Constellation::kGalileo: return 'E';
    case Constellation::kBeidou: return 'C';
    case Constellation::kQzss: return 'J';
    case Constellation::kNavic: return 'I';
    case Constellation::kOther: break;
  }
  return '?';
}

}  // namespace kestra
