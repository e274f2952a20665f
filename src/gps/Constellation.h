#pragma once
#include <cstdint>
#include <string_view>

namespace kestra {

// The satellite systems a receiver may track. SBAS are the augmentation satellites (WAAS,
// EGNOS, MSAS, GAGAN).
enum class Constellation : uint8_t { kGps, kSbas, kGlonass, kGalileo, kBeidou, kQzss, kNavic, kOther };
inline constexpr int kConstellationCount = 8;

// One satellite by its system and its number within the system: GPS PRN 1-32, SBAS PRN
// 120-158, GLONASS slot 1-32, Galileo 1-36, BeiDou 1-63, QZSS 1-10, NavIC 1-14. Receivers
// number them in several ways (NMEA 2.x puts every system into one range, NMEA 4.10 numbers
// each system from 1); IdentifySatellite brings them to this one.
struct SatelliteId {
  Constellation constellation = Constellation::kOther;
  int number = 0;
  bool operator==(const SatelliteId&) const = default;
};

// The system a talker names: GP GPS, GL GLONASS, GA Galileo, GB and BD BeiDou, GQ QZSS, GI
// NavIC; GN (several) and any other talker: kOther, left to the satellite numbers.
Constellation ConstellationOfTalker(std::string_view talker);
// The system of NMEA 4.10's system ID (GSA, GRS, GBS): 1 GPS, 2 GLONASS, 3 Galileo, 4 BeiDou,
// 5 QZSS, 6 NavIC; kOther for any other.
Constellation ConstellationOfSystemId(int systemId);
// A satellite number as a receiver gives it, in the context of `hint` (the talker's system, or
// kOther where the talker names none). Numbers that lie in another system's NMEA range are
// taken as that system's (a GPS talker listing SBAS at 33-64 or 120-158, GLONASS at 65-96).
SatelliteId IdentifySatellite(Constellation hint, int number);

// "GPS", "SBAS", "GLONASS", "Galileo", "BeiDou", "QZSS", "NavIC", "other".
std::string_view ConstellationName(Constellation c);
// The one-letter code of the receiver-independent exchange format (RINEX): G, S, R, E, C, J,
// I; '?' for other.
char ConstellationLetter(Constellation c);

}  // namespace kestra
