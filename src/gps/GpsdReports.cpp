#include "gps/GpsdReports.h"

#include <gps.h>

#include <cmath>
#include <cstdio>
#include <ctime>
#include <vector>

#include "gps/Constellation.h"

namespace kestra {

namespace {

constexpr double kKnotsPerMetrePerSecond = 3600.0 / 1852.0;

std::string Sentence(const std::string& body) {
  unsigned sum = 0;
  for (char c : body) sum ^= static_cast<unsigned char>(c);
  char tail[8];
  std::snprintf(tail, sizeof tail, "*%02X\r\n", sum);
  return "$" + body + tail;
}

// "ddmm.mmmmmmm,N": rounded to the last minute digit before it is cut, so that no rounding
// ever gives 60 minutes.
std::string Coordinate(double deg, int degreeDigits, char positive, char negative) {
  const long long units = std::llround(std::fabs(deg) * 60.0 * 1e7);  // ten-millionths of a minute
  const long long perDegree = 60LL * 10000000LL;
  char text[48];
  std::snprintf(text, sizeof text, "%0*lld%02lld.%07lld,%c", degreeDigits, units / perDegree,
                units % perDegree / 10000000LL, units % 10000000LL, deg < 0 ? negative : positive);
  return text;
}

// GGA's quality for gpsd's status of a fix.
int QualityOf(int status) {
  switch (status) {
    case STATUS_DGPS_FIX: return 2;
    case STATUS_RTK_FIX: return 4;
    case STATUS_RTK_FLT: return 5;
    case STATUS_DR: return 6;
    case STATUS_TIME: return 7;
    case STATUS_SIM: return 8;
    case STATUS_PPS_FIX: return 3;
    default: return 1;  // a plain fix, also one helped by dead reckoning (GNSS + DR)
  }
}

char ModeLetterOf(int quality) {
  static const char kLetters[] = "NADPRFEMS";
  return quality >= 0 && quality <= 8 ? kLetters[quality] : 'A';
}

// The system of a satellite of gpsd's sky, by u-blox's system IDs, which gpsd uses.
SatelliteId IdOf(const satellite_t& s) {
  if (s.svid == 0) return IdentifySatellite(Constellation::kOther, s.PRN);
  switch (s.gnssid) {
    case GNSSID_GPS: return {Constellation::kGps, s.svid};
    case GNSSID_SBAS: return {Constellation::kSbas, s.svid};
    case GNSSID_GAL: return {Constellation::kGalileo, s.svid};
    case GNSSID_BD: return {Constellation::kBeidou, s.svid};
    case GNSSID_QZSS: return {Constellation::kQzss, s.svid};
    case GNSSID_GLO: return s.svid <= 32 ? SatelliteId{Constellation::kGlonass, s.svid} : IdentifySatellite(Constellation::kGlonass, s.PRN);
    case GNSSID_IRNSS: return {Constellation::kNavic, s.svid};
    default: return {};
  }
}

// How NMEA 4.10 names a satellite: the talker of its system's GSV and the number there.
struct NmeaName {
  const char* talker;
  int systemId;
  int number;
};

bool NameOf(const SatelliteId& id, NmeaName& out) {
  switch (id.constellation) {
    case Constellation::kGps: out = {"GP", 1, id.number}; return true;
    case Constellation::kSbas: out = {"GP", 1, id.number - 87}; return id.number >= 120 && id.number <= 151;
    case Constellation::kGlonass: out = {"GL", 2, id.number + 64}; return true;
    case Constellation::kGalileo: out = {"GA", 3, id.number}; return true;
    case Constellation::kBeidou: out = {"GB", 4, id.number}; return true;
    case Constellation::kQzss: out = {"GQ", 5, id.number}; return true;
    case Constellation::kNavic: out = {"GI", 6, id.number}; return true;
    case Constellation::kOther: break;
  }
  return false;
}

std::string Number(double value, const char* format) {
  if (!std::isfinite(value)) return {};
  char text[32];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

}  // namespace

GpsdReports::GpsdReports() : data_(std::make_unique<gps_data_t>()) {}

GpsdReports::~GpsdReports() = default;

std::string GpsdReports::Translate(std::string_view json) {
  while (!json.empty() && (json.back() == '\r' || json.back() == '\n' || json.back() == ' ')) json.remove_suffix(1);
  if (json.empty()) return {};
  // gpsd names the class first; anything else is left to the library to refuse.
  const bool tpv = json.rfind("{\"class\":\"TPV\"", 0) == 0;
  const bool sky = json.rfind("{\"class\":\"SKY\"", 0) == 0;
  const bool devices = json.rfind("{\"class\":\"DEVICES\"", 0) == 0;
  // A report cut short (the connection dropped in the middle of it) is no report.
  if ((!tpv && !sky && !devices) || json.back() != '}') return {};
  std::string line(json);  // the library wants a terminated, writable line
  *data_ = gps_data_t{};
  if (gps_unpack(line.data(), data_.get()) != 0) return {};
  if (tpv && data_->fix.mode == MODE_NOT_SEEN) return {};
  if (devices) {
    noDevices_ = (data_->set & DEVICELIST_SET) != 0 && data_->devices.ndevices == 0;
    return {};
  }
  return tpv ? FixSentences() : SkySentences();
}

std::string GpsdReports::FixSentences() {
  const gps_fix_t& fix = data_->fix;
  sawFix_ = true;
  fixMode_ = fix.mode;
  const bool hasFix = fix.mode >= MODE_2D && std::isfinite(fix.latitude) && std::isfinite(fix.longitude);
  // A receiver in its simulator mode may report "no fix": said as GGA 8 with a void RMC.
  const int quality = hasFix ? QualityOf(fix.status) : fix.status == STATUS_SIM ? 8 : 0;

  std::string time, date;
  if (fix.time.tv_sec > 0) {
    std::tm utc{};
    const std::time_t seconds = fix.time.tv_sec;
    if (::gmtime_r(&seconds, &utc)) {
      char text[32];
      std::snprintf(text, sizeof text, "%02d%02d%02d.%02ld", utc.tm_hour, utc.tm_min, utc.tm_sec,
                    fix.time.tv_nsec / 10000000L);
      time = text;
      std::snprintf(text, sizeof text, "%02d%02d%02d", utc.tm_mday, utc.tm_mon + 1, utc.tm_year % 100);
      date = text;
    }
  }
  const std::string position =
      hasFix ? Coordinate(fix.latitude, 2, 'N', 'S') + "," + Coordinate(fix.longitude, 3, 'E', 'W') : ",,,";
  std::string variation = ",";
  if (std::isfinite(fix.magnetic_var))
    variation = Number(std::fabs(fix.magnetic_var), "%.1f") + (fix.magnetic_var < 0 ? ",W" : ",E");

  std::string rmc = "GNRMC," + time + "," + (hasFix ? "A" : "V") + "," + position + ",";
  if (hasFix) {
    rmc += Number(fix.speed * kKnotsPerMetrePerSecond, "%.3f") + "," + Number(fix.track, "%.2f");
  } else {
    rmc += ",";
  }
  rmc += "," + date + "," + variation + "," + ModeLetterOf(quality) + ",V";

  // The number of satellites used comes with the sky, which gpsd reports before the fix.
  const std::string satellites = lastSatellitesUsed_ >= 0 ? std::to_string(lastSatellitesUsed_) : "";
  const std::string altitude = hasFix && fix.mode >= MODE_3D ? Number(fix.altMSL, "%.1f") : "";
  std::string gga = "GNGGA," + time + "," + position + "," + std::to_string(quality) + "," + satellites + ",," +
                    altitude + ",M,,M,,";
  return Sentence(rmc) + Sentence(gga);
}

std::string GpsdReports::SkySentences() {
  struct Entry {
    NmeaName name;
    const satellite_t* s;
  };
  std::vector<Entry> entries;
  const int visible = std::min(data_->satellites_visible, MAXCHANNELS);
  for (int i = 0; i < visible; ++i) {
    NmeaName name{};
    if (data_->skyview[i].PRN != 0 || data_->skyview[i].svid != 0)
      if (NameOf(IdOf(data_->skyview[i]), name)) entries.push_back({name, &data_->skyview[i]});
  }
  lastSatellitesUsed_ = data_->satellites_used;
  std::string out;
  // One GSA per system (system ID of NMEA 4.10) with the satellites it uses, up to the
  // twelve a GSA holds.
  for (int system = 1; system <= 6; ++system) {
    std::vector<int> used;
    bool present = false;
    for (const Entry& e : entries) {
      if (e.name.systemId != system) continue;
      present = true;
      if (e.s->used && used.size() < 12) used.push_back(e.name.number);
    }
    if (!present) continue;
    std::string gsa = "GNGSA,A," + std::to_string(fixMode_ >= MODE_2D ? fixMode_ : 1);
    for (size_t i = 0; i < 12; ++i) gsa += "," + (i < used.size() ? std::to_string(used[i]) : std::string());
    gsa += "," + Number(data_->dop.pdop, "%.2f") + "," + Number(data_->dop.hdop, "%.2f") + "," +
           Number(data_->dop.vdop, "%.2f") + "," + std::to_string(system);
    out += Sentence(gsa);
  }
  // The GSV cycle of each talker, four satellites to a message.
  for (const char* talker : {"GP", "GL", "GA", "GB", "GQ", "GI"}) {
    std::vector<const Entry*> mine;
    for (const Entry& e : entries)
      if (std::string_view(e.name.talker) == talker) mine.push_back(&e);
    if (mine.empty()) continue;
    const size_t messages = (mine.size() + 3) / 4;
    for (size_t m = 0; m < messages; ++m) {
      std::string gsv = std::string(talker) + "GSV," + std::to_string(messages) + "," + std::to_string(m + 1) + "," +
                        std::to_string(mine.size());
      for (size_t k = m * 4; k < std::min(mine.size(), m * 4 + 4); ++k) {
        const satellite_t& s = *mine[k]->s;
        gsv += "," + std::to_string(mine[k]->name.number) + "," + Number(std::round(s.elevation), "%.0f") + "," +
               Number(std::round(s.azimuth), "%.0f") + "," + (s.ss > 0 ? Number(std::round(s.ss), "%.0f") : "");
      }
      out += Sentence(gsv);
    }
  }
  return out;
}

}  // namespace kestra
