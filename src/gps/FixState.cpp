#include "gps/FixState.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/Numbers.h"
#include "gps/NmeaFields.h"
#include "gps/ReceiverLink.h"
#include "gps/SentenceTypes.h"
#include "gps/SerialChannel.h"
#include "traffic/TrafficFeed.h"

namespace kestra {

namespace {

// What each byte means to the line check; most are plain sentence text.
enum class CharClass : uint8_t { kPlain, kEnd, kNoise, kComma, kStar };
constexpr std::array<CharClass, 256> kCharClass = [] {
  std::array<CharClass, 256> table{};
  for (int c = 0; c < 256; ++c) table[c] = c < 32 || c > 122 ? CharClass::kNoise : CharClass::kPlain;
  table['\r'] = CharClass::kEnd;
  table[','] = CharClass::kComma;
  table['*'] = CharClass::kStar;
  return table;
}();

constexpr double kKmhPerKnot = 1.852;
constexpr int kMaxSatellitesUsed = 99;  // the GGA and GNS fields have two digits
constexpr int kMaxGsvMessages = 25;     // 99 satellites, four to a message
constexpr int kMaxSatelliteNumber = 999;

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool Invalid(NmeaValue v) { return v == NmeaValue::kInvalid; }

// Degrees folded into [0, 360).
double Fold360(double deg) {
  double r = PositiveModulo(std::fmod(deg, 360.0), 360.0);
  return r >= 0.0 && r < 360.0 ? r : 0.0;
}

// "hhmmss" with an optional fraction; empty is allowed (not given).
bool TimeField(std::string_view t) {
  if (t.empty()) return true;
  if (t.size() < 6) return false;
  for (size_t i = 0; i < t.size(); ++i) {
    const bool digit = t[i] >= '0' && t[i] <= '9';
    if (i == 6 ? t[i] != '.' : !digit) return false;
  }
  const int hh = (t[0] - '0') * 10 + (t[1] - '0'), mm = (t[2] - '0') * 10 + (t[3] - '0'),
            ss = (t[4] - '0') * 10 + (t[5] - '0');
  return hh < 24 && mm < 60 && ss <= 60;  // 60: a leap second
}

// "ddmmyy"; empty is allowed.
bool DateField(std::string_view d) {
  if (d.empty()) return true;
  int value = 0;
  if (d.size() != 6 || ReadInteger(d, 0, 999999, value) != NmeaValue::kValid) return false;
  const int day = value / 10000, month = value / 100 % 100;
  return day >= 1 && day <= 31 && month >= 1 && month <= 12;
}

// One letter of `allowed`, or empty.
bool LetterField(std::string_view field, std::string_view allowed) {
  return field.empty() || (field.size() == 1 && allowed.find(field[0]) != std::string_view::npos);
}

// The positioning mode of NMEA 2.3 and later (RMC, GLL, VTG; per system in GNS).
constexpr std::string_view kModes = "ADEFMNPRS";

// The GGA quality a mode letter stands for; 0 for N (no fix).
int QualityOfMode(char mode) {
  switch (mode) {
    case 'A': return 1;
    case 'D': return 2;
    case 'P': return 3;
    case 'R': return 4;
    case 'F': return 5;
    case 'E': return 6;
    case 'M': return 7;
    case 'S': return 8;
    default: return 0;
  }
}

ReceiverMode ModeOfQuality(int quality) {
  if (quality == 6) return ReceiverMode::kDeadReckoning;
  if (quality == 8) return ReceiverMode::kSimulator;
  return ReceiverMode::kTracking;
}

// The position of a sentence, validated; false when the fields make the sentence invalid.
bool ReadPosition(const NmeaFields& f, int latField, bool& has, GeoPoint& out) {
  double lat = 0.0, lon = 0.0;
  NmeaValue la = ReadLatitude(f[latField], f[latField + 1], lat);
  NmeaValue lo = ReadLongitude(f[latField + 2], f[latField + 3], lon);
  if (Invalid(la) || Invalid(lo) || (la == NmeaValue::kEmpty) != (lo == NmeaValue::kEmpty)) return false;
  has = la == NmeaValue::kValid;
  if (has) out = GeoPoint(lat * kRadPerDeg, lon * kRadPerDeg);
  return true;
}

}  // namespace

std::string_view ReceiverModeFlag(ReceiverMode mode) {
  switch (mode) {
    case ReceiverMode::kDeadReckoning: return "DEAD RECKONING";
    case ReceiverMode::kSimulator: return "RECEIVER IN SIMULATOR MODE";
    case ReceiverMode::kTracking: break;
  }
  return {};
}

FixState::FixState(GpsHost& host, const TickClock& clock, std::string traceFolder, bool traceAlways)
    : host_(host), clock_(clock), trace_(std::move(traceFolder), traceAlways) {}

FixState::~FixState() { WriteTrace(); }

void FixState::OnLine(SerialChannel& /*channel*/, const char* text, int length) {
  if (text && length > 0) AcceptLine(std::string_view(text, static_cast<size_t>(length)));
}

void FixState::AcceptLine(std::string_view line) {
  ++linesSeen_;
  if (line.empty()) return;
  if (line[0] != '$') {
    if (line == "ASTRAL" && link_) link_->WriteToReceiver("ASTRAL\r\n");
    return;
  }
  // One pass: a carriage return ends the sentence; any other control character, or one
  // above 'z', means line noise. The first comma ends the identifier; the exclusive-or of
  // everything after the '$' runs along, and the part after the last '*' is taken off below.
  size_t end = line.size();
  size_t comma = std::string_view::npos;
  size_t star = std::string_view::npos;
  unsigned sum = 0, sumBeforeStar = 0;
  for (size_t i = 1; i < line.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(line[i]);
    if (CharClass charClass = kCharClass[c]; charClass != CharClass::kPlain) {
      if (charClass == CharClass::kEnd) {
        end = i;
        break;
      }
      if (charClass == CharClass::kNoise) {
        AddTrace(line.substr(0, std::min<size_t>(line.size(), SerialChannel::kMaxLine)), " non-ascii chars");
        return;
      }
      if (charClass == CharClass::kComma) {
        if (comma == std::string_view::npos) comma = i;
      } else {
        star = i;
        sumBeforeStar = sum;
      }
    }
    sum ^= c;
  }
  std::string_view sentence = line.substr(0, end);
  std::string_view id = sentence.substr(0, std::min(comma, end));
  if (id == "$RPY") {
    host_.HandAttitudeLine(sentence);
    return;
  }
  if (star == std::string_view::npos || star + 3 != sentence.size() ||
      HexDigit(sentence[star + 1]) < 0 || HexDigit(sentence[star + 2]) < 0) {
    AddTrace(sentence, " no checksum");
    return;
  }
  unsigned given = static_cast<unsigned>(HexDigit(sentence[star + 1]) * 16 + HexDigit(sentence[star + 2]));
  if (sumBeforeStar != given) {
    AddTrace(sentence, " checksum failed");
    return;
  }
  SetFlag(kGoodChecksum);
  const SentenceType* type = FindSentenceType(id, true);
  if (!type) {
    AddTrace(sentence, " not used");
    return;
  }
  Queue(*type, sentence);
  MutexLock lock(fixLock_);
  Tick now = clock_.Now();
  if (trace_.On()) {
    char event[48];
    std::snprintf(event, sizeof event, " ok (delta %u)", anyAccepted_ ? TicksSince(lastAcceptedTick_, now) : 0u);
    trace_.Add(sentence, event);
  }
  anyAccepted_ = true;
  lastAcceptedTick_ = now;
}

void FixState::Queue(const SentenceType& type, std::string_view sentence) {
  MutexLock lock(sentenceLock_);
  if (type.queue == QueuePolicy::kNewest) {
    for (auto it = sentenceQueue_.begin(); it != sentenceQueue_.end(); ++it) {
      if (it->kind == type.kind) {
        sentenceQueue_.erase(it);
        break;  // there is never more than one
      }
    }
    sentenceQueue_.push_back({type.kind, false, std::string(sentence)});
    return;
  }
  if (type.queue == QueuePolicy::kWhileCapturing && !satelliteCaptureOn_) return;
  if (queuedReports_ >= kMaxQueuedReports) {
    // A flood: the oldest report makes room, so memory stays bounded and the newest sky wins.
    auto oldest = std::find_if(sentenceQueue_.begin(), sentenceQueue_.end(),
                               [](const QueuedSentence& q) { return q.report; });
    sentenceQueue_.erase(oldest);
    --queuedReports_;
  }
  sentenceQueue_.push_back({type.kind, true, std::string(sentence)});
  ++queuedReports_;
}

void FixState::ParseSentence(std::string_view text) {
  if (host_.SimulatorOn()) return;
  text = text.substr(0, std::min<size_t>(text.size(), SerialChannel::kMaxLine));
  NmeaFields fields(text);
  const SentenceType* type = FindSentenceType(fields[0]);
  if (!type) return;
  // GSV: up to four satellites of four fields, and with NMEA 4.10 a signal ID after them.
  const int gsvRest = (fields.count - 4) % 4;
  bool ok = type->kind == SentenceKind::kGsv ? fields.count >= 4 && fields.count <= 21 && (gsvRest == 0 || gsvRest == 1)
                                             : fields.count >= type->minFields;
  if (!ok) {
    AddTrace(text, type->failText);
    return;
  }
  parsing_ = text;
  parseTick_ = clock_.Now();
  switch (type->kind) {
    case SentenceKind::kRmc: ParseRmc(fields); break;
    case SentenceKind::kVtg: ParseVtg(fields); break;
    case SentenceKind::kGga: ParseGga(fields); break;
    case SentenceKind::kGns: ParseGns(fields); break;
    case SentenceKind::kGll: ParseGll(fields); break;
    case SentenceKind::kGsv: ParseGsv(fields); break;
    case SentenceKind::kGsa: ParseGsa(fields); break;
    case SentenceKind::kZda: ParseZda(fields); break;
    case SentenceKind::kFlarmStatus:
    case SentenceKind::kFlarmTraffic:
      if (traffic_ && !traffic_->OfferFlarmSentence(text)) AddTrace(text, type->failText);
      break;
  }
  parsing_ = {};
}

void FixState::RejectInvalid(const char* kind) {
  char event[32];
  std::snprintf(event, sizeof event, " %s INVALID", kind);
  AddTrace(parsing_, event);
}

bool FixState::RmcVoidFor(std::string_view time) const {
  if (!rmcVoid_ || TicksSince(lastRmcTick_, parseTick_) >= kPositionLifeMs) return false;
  // A GGA of a later second than the void RMC is the newer word.
  const std::string_view a = ComparableTime(time);
  return a.empty() || voidRmcTime_.empty() || a == voidRmcTime_;
}

bool FixState::GgaRecently() const { return ggaSeen_ && TicksSince(lastGgaTick_, parseTick_) < kPositionLifeMs; }

void FixState::SetPosition(const GeoPoint& position, bool fromRmc) {
  gpsPosition_ = position;
  positionFromRmc_ = fromRmc;
}

void FixState::SetReceiverMode(ReceiverMode mode) {
  MutexLock lock(fixLock_);
  receiverMode_ = mode;
}

void FixState::SetFixQuality(int quality) {
  MutexLock lock(fixLock_);
  fixQuality_ = quality;
  // A fix without speed and track, or without a position, is no fix for navigation.
  if (fixQuality_ != 0 && ((sentenceFlags_ & kRmcOrVtgAccepted) == 0 || !gpsPosition_.IsValid())) fixQuality_ = 0;
}

// The fix of a GGA or GNS, and of an RMC from a receiver that sends neither. The newest
// sentence with a fix gives the position, whichever kind it is: receivers that send the GGA
// of a second after its RMC (or the RMC of the second before) are followed as they report.
void FixState::ApplyFixReport(const FixReport& report) {
  if (report.quality < 0) return;
  if (report.quality > 0 && report.hasPosition) {
    SetPosition(report.position, false);
    lastPositionTick_ = parseTick_;
  }
  SetReceiverMode(ModeOfQuality(report.quality));
  lastGgaQuality_ = report.quality;
  lastGgaTime_ = ComparableTime(report.time);
  // A void RMC means no fix, whatever the GGA of the same second says.
  SetFixQuality(RmcVoidFor(report.time) ? 0 : report.quality);
}

void FixState::ParseRmc(const NmeaFields& f) {
  // 1 time, 2 status, 3-6 position, 7 speed kt, 8 track true, 9 date, 10-11 variation,
  // 12 mode (NMEA 2.3), 13 navigational status (NMEA 4.10).
  bool hasPosition = false;
  GeoPoint position;
  double speed = 0.0, track = 0.0, variation = 0.0;
  NmeaValue speedField = ReadDecimal(f[7], 0.0, kMaxSpeedKt, speed);
  NmeaValue trackField = ReadDecimal(f[8], 0.0, 360.0, track);
  NmeaValue variationField = ReadDecimal(f[10], 0.0, 180.0, variation);
  if (!TimeField(f[1]) || !LetterField(f[2], "AV") || !ReadPosition(f, 3, hasPosition, position) ||
      Invalid(speedField) || Invalid(trackField) || !DateField(f[9]) || Invalid(variationField) ||
      !LetterField(f[11], "EW") || !LetterField(f[12], kModes) || !LetterField(f[13], "SCUV")) {
    RejectInvalid("RMC");
    return;
  }
  SetFlag(kRmcOrVtgAccepted);
  const char mode = f[12].empty() ? 'A' : f[12][0];
  if (mode == 'E' || mode == 'S') SetReceiverMode(ModeOfQuality(QualityOfMode(mode)));
  else if (!f[12].empty() && mode != 'N') SetReceiverMode(ReceiverMode::kTracking);
  lastRmcTick_ = parseTick_;
  // Void: status V, mode N (no fix), or navigational status U (the receiver's integrity check
  // says the position is unsafe).
  rmcVoid_ = f[2] != "A" || mode == 'N' || f[13] == "U";
  voidRmcTime_ = rmcVoid_ ? std::string(ComparableTime(f[1])) : std::string();
  if (rmcVoid_) {
    AddTrace(parsing_, " RMC NOT LOCKED");
    SetFixQuality(0);
    return;
  }
  if (hasPosition) {
    SetPosition(position, true);
    lastPositionTick_ = parseTick_;
  } else {
    positionFromRmc_ = false;
  }
  // The fix of a GGA that came before its RMC (the first one was no fix yet: no RMC had come).
  if (GgaRecently() && lastGgaQuality_ > 0 && ComparableTime(f[1]) == lastGgaTime_) SetFixQuality(lastGgaQuality_);
  if (speedField == NmeaValue::kValid) groundSpeedKt_ = speed;
  if (f[11] == "E" || f[11] == "W") {
    if (variationField == NmeaValue::kValid) magVarReceiver_ = f[11] == "E" ? -variation : variation;
  } else {
    magVarReceiver_ = kNoAngle;
  }
  if (trackField == NmeaValue::kValid) trackMag_ = TrackMagnetic(Fold360(track));
  // A receiver that sends no GGA (or GNS) has its fix from the RMC alone, without altitude:
  // one that does sends a GGA between two RMCs.
  if (rmcsSinceGga_ < 2) ++rmcsSinceGga_;
  if (!GgaRecently() && rmcsSinceGga_ >= 2 && hasPosition) SetFixQuality(QualityOfMode(mode));
}

void FixState::ParseVtg(const NmeaFields& f) {
  // 1 track true, 3 track magnetic, 5 speed kt, 7 speed km/h, 9 mode (NMEA 2.3).
  double track = 0.0, knots = 0.0, kmh = 0.0, magnetic = 0.0;
  NmeaValue trackField = ReadDecimal(f[1], 0.0, 360.0, track);
  NmeaValue knotsField = ReadDecimal(f[5], 0.0, kMaxSpeedKt, knots);
  NmeaValue kmhField = ReadDecimal(f[7], 0.0, kMaxSpeedKt * kKmhPerKnot, kmh);
  if (Invalid(trackField) || Invalid(ReadDecimal(f[3], 0.0, 360.0, magnetic)) || Invalid(knotsField) ||
      Invalid(kmhField) || !LetterField(f[9], kModes)) {
    RejectInvalid("VTG");
    return;
  }
  SetFlag(kRmcOrVtgAccepted);
  if (f[9] == "N") return;  // the receiver says its speed and track are not valid
  if (knotsField == NmeaValue::kValid)
    groundSpeedKt_ = knots;
  else if (kmhField == NmeaValue::kValid)
    groundSpeedKt_ = kmh * kKnotsPerKmh;
  if (trackField == NmeaValue::kValid) trackMag_ = TrackMagnetic(Fold360(track));
}

void FixState::ParseGga(const NmeaFields& f) {
  // 1 time, 2-5 position, 6 quality, 7 satellites used, 8 HDOP, 9 altitude (m), ...
  FixReport report;
  int satellites = 0;
  double altitude = 0.0;
  NmeaValue qualityField = ReadInteger(f[6], 0, 9, report.quality);
  NmeaValue satellitesField = ReadInteger(f[7], 0, kMaxSatellitesUsed, satellites);
  NmeaValue altitudeField = ReadDecimal(f[9], kLowestAltitudeM, kHighestAltitudeM, altitude, true);
  if (!TimeField(f[1]) || !ReadPosition(f, 2, report.hasPosition, report.position) || Invalid(qualityField) ||
      Invalid(satellitesField) || Invalid(altitudeField)) {
    RejectInvalid("GGA");
    return;
  }
  if (qualityField == NmeaValue::kEmpty) report.quality = -1;
  report.time = f[1];
  SetFlag(kGgaAccepted);
  ggaSeen_ = true;
  lastGgaTick_ = parseTick_;
  rmcsSinceGga_ = 0;
  if (satellitesField == NmeaValue::kValid) satellitesUsedGga_ = satellites;
  ggaOfOneSystem_ = ConstellationOfTalker(TalkerOf(f[0])) != Constellation::kOther;
  UpdateSatellitesUsed();
  ApplyFixReport(report);
  if (altitudeField == NmeaValue::kValid) gpsAltitudeFt_ = static_cast<int>(altitude * kFeetPerMetre);
  if (link_) link_->AfterGgaStored();
}

void FixState::ParseGns(const NmeaFields& f) {
  // 1 time, 2-5 position, 6 one mode letter per system (GPS, GLONASS, Galileo, BeiDou, ...),
  // 7 satellites used, 8 HDOP, 9 altitude (m), ..., 13 navigational status (NMEA 4.10).
  FixReport report;
  int satellites = 0;
  double altitude = 0.0;
  NmeaValue satellitesField = ReadInteger(f[7], 0, kMaxSatellitesUsed, satellites);
  NmeaValue altitudeField = ReadDecimal(f[9], kLowestAltitudeM, kHighestAltitudeM, altitude, true);
  const std::string_view modes = f[6];
  bool modesValid = modes.size() <= 8;
  for (char m : modes) modesValid = modesValid && kModes.find(m) != std::string_view::npos;
  if (!TimeField(f[1]) || !ReadPosition(f, 2, report.hasPosition, report.position) || !modesValid ||
      Invalid(satellitesField) || Invalid(altitudeField) || !LetterField(f[13], "SCUV")) {
    RejectInvalid("GNS");
    return;
  }
  SetFlag(kGgaAccepted);
  ggaSeen_ = true;
  lastGgaTick_ = parseTick_;
  rmcsSinceGga_ = 0;
  report.time = f[1];
  if (!modes.empty()) {
    // The best of the systems' modes: a measured fix (the most precise one), else an
    // estimate, a simulation or a position typed in, else none.
    int measured = 0;
    for (char m : modes)
      if (const int q = QualityOfMode(m); q >= 1 && q <= 5) measured = std::max(measured, q);
    report.quality = measured;
    for (char other : {'E', 'S', 'M'})
      if (report.quality == 0 && modes.find(other) != std::string_view::npos) report.quality = QualityOfMode(other);
    if (f[13] == "U") report.quality = 0;
  }
  if (satellitesField == NmeaValue::kValid) satellitesUsedGga_ = satellites;
  ggaOfOneSystem_ = ConstellationOfTalker(TalkerOf(f[0])) != Constellation::kOther;
  UpdateSatellitesUsed();
  ApplyFixReport(report);
  if (altitudeField == NmeaValue::kValid) gpsAltitudeFt_ = static_cast<int>(altitude * kFeetPerMetre);
}

void FixState::ParseGll(const NmeaFields& f) {
  // 1-4 position, 5 time, 6 status, 7 mode (NMEA 2.3). A position only; the fix comes from
  // RMC, GGA and GNS.
  bool hasPosition = false;
  GeoPoint position;
  if (!ReadPosition(f, 1, hasPosition, position) || !TimeField(f[5]) || !LetterField(f[6], "AV") ||
      !LetterField(f[7], kModes)) {
    RejectInvalid("GLL");
    return;
  }
  if (hasPosition && f[6] == "A" && f[7] != "N") SetPosition(position, false);
}

void FixState::ParseGsv(const NmeaFields& f) {
  // 1 messages, 2 message number, 3 satellites in view, then up to four satellites of number,
  // elevation, azimuth and SNR; NMEA 4.10 adds the signal ID last.
  int messages = 0, message = 0, inView = 0, signalId = 0;
  if (ReadInteger(f[1], 1, kMaxGsvMessages, messages) != NmeaValue::kValid ||
      ReadInteger(f[2], 1, messages, message) != NmeaValue::kValid ||
      Invalid(ReadInteger(f[3], 0, kMaxSatellitesUsed, inView))) {
    RejectInvalid("GSV");
    return;
  }
  const bool hasSignal = (f.count - 4) % 4 == 1;
  if (hasSignal) {
    const std::string_view signal = f[f.count - 1];
    if (signal.size() > 1 || (signal.size() == 1 && HexDigit(signal[0]) < 0)) {
      RejectInvalid("GSV");
      return;
    }
    signalId = signal.empty() ? 0 : HexDigit(signal[0]);
  }
  const std::string_view talker = TalkerOf(f[0]);
  const Constellation hint = ConstellationOfTalker(talker);
  Satellite satellites[4];
  int n = 0;
  for (int k = 4; k + 3 < f.count; k += 4) {
    if (f[k].empty()) continue;
    int number = 0;
    double elevation = 0.0, azimuth = 0.0, snr = 0.0;
    NmeaValue el = ReadDecimal(f[k + 1], -90.0, 90.0, elevation, true);
    NmeaValue az = ReadDecimal(f[k + 2], 0.0, 360.0, azimuth);
    NmeaValue sn = ReadDecimal(f[k + 3], 0.0, 99.0, snr);
    if (ReadInteger(f[k], 1, kMaxSatelliteNumber, number) != NmeaValue::kValid || Invalid(el) || Invalid(az) ||
        Invalid(sn)) {
      RejectInvalid("GSV");
      return;
    }
    Satellite& s = satellites[n++];
    s.id = IdentifySatellite(hint, number);
    // Below the horizon, or no place given: the satellite has a bar but no place on the plot.
    const bool placed = el == NmeaValue::kValid && elevation >= 0.0 && az == NmeaValue::kValid;
    s.elevationDeg = placed ? static_cast<int>(elevation) : Satellite::kNoElevation;
    s.azimuthDeg = placed ? static_cast<int>(Fold360(azimuth)) : 0;
    s.snr = sn == NmeaValue::kValid ? static_cast<int>(snr) : 0;
  }
  if (skyAssembler_.AddGsv(talker, signalId, messages, message, std::span<const Satellite>(satellites, n), parseTick_))
    PublishSky();
}

void FixState::ParseGsa(const NmeaFields& f) {
  // 1 mode, 2 fix type, 3-14 satellites used, 15-17 DOP, 18 system ID (NMEA 4.10).
  int fixType = 0, systemId = 0;
  if (!LetterField(f[1], "AM") || Invalid(ReadInteger(f[2], 1, 3, fixType))) {
    RejectInvalid("GSA");
    return;
  }
  // Field 18 is the system ID only where it is one: SiRF receivers put a time DOP there.
  const bool hasSystemId = ReadInteger(f[18], 1, 15, systemId) == NmeaValue::kValid;
  Constellation named = hasSystemId ? ConstellationOfSystemId(systemId) : ConstellationOfTalker(TalkerOf(f[0]));
  SatelliteId used[12];
  int n = 0;
  for (int i = 3; i <= 14; ++i) {
    int number = 0;
    NmeaValue v = ReadInteger(f[i], 1, kMaxSatelliteNumber, number);
    if (Invalid(v)) {
      RejectInvalid("GSA");
      return;
    }
    if (v == NmeaValue::kValid) used[n++] = IdentifySatellite(named, number);
  }
  fix3D_ = f[2] == "3";
  skyAssembler_.AddUsed(named, std::span<const SatelliteId>(used, n), parseTick_);
  UpdateSatellitesUsed();
  PublishSky();
}

void FixState::ParseZda(const NmeaFields& f) {
  // 1 time, 2 day, 3 month, 4 year, 5-6 local zone. Checked, not used: the logs take the
  // computer's clock.
  int day = 0, month = 0, year = 0;
  if (!TimeField(f[1]) || Invalid(ReadInteger(f[2], 1, 31, day)) || Invalid(ReadInteger(f[3], 1, 12, month)) ||
      Invalid(ReadInteger(f[4], 1980, 9999, year)))
    RejectInvalid("ZDA");
}

// GGA's number; but a GGA of one system's talker (a receiver that sends $GPGGA and $GLGGA)
// counts only that system's satellites, so where the GSA lists name several systems their
// total counts.
void FixState::UpdateSatellitesUsed() {
  satellitesUsed_ = ggaOfOneSystem_ && skyAssembler_.UsedSystems(parseTick_) > 1
                        ? std::max(satellitesUsedGga_, skyAssembler_.UsedCount(parseTick_))
                        : satellitesUsedGga_;
}

void FixState::PublishSky() {
  SkyView sky = skyAssembler_.Sky(parseTick_);
  MutexLock lock(fixLock_);
  sky_ = std::move(sky);
}

FixState::SilenceCause FixState::ProcessGpsInput() {
  Tick now = clock_.Now();
  if (satelliteCaptureOn_ && TicksSince(satelliteRequestTick_, now) >= kSatelliteCaptureMs)
    satelliteCaptureOn_ = false;
  SilenceCause cause = SilenceCause::kNone;
  {
    MutexLock lock(sentenceLock_);
    if (sentenceQueue_.empty()) {
      if (silence_ == Silence::kNoSentenceYet || (silence_ == Silence::kTiming && lastSentenceTick_ > now)) {
        // First look, or the tick counter wrapped: time the silence from now.
        silence_ = Silence::kTiming;
        lastSentenceTick_ = now;
      } else if (silence_ == Silence::kTiming && TicksSince(lastSentenceTick_, now) >= kSilenceMs) {
        char event[64];
        std::snprintf(event, sizeof event, "bGpsDead=TRUE now=%u last=%u", now, lastSentenceTick_);
        AddTrace({}, event);
        silence_ = Silence::kReported;
        cause = SilenceCause::kNoSentences;
      }
    } else {
      silence_ = Silence::kTiming;
      lastSentenceTick_ = now;
    }
    const int before = FixQuality();
    const bool sentencesCame = !sentenceQueue_.empty();
    for (const QueuedSentence& sentence : sentenceQueue_) ParseSentence(sentence.text);
    sentenceQueue_.clear();
    queuedReports_ = 0;
    // Sentences keep coming, but none that confirms the position: it is lost.
    if (FixQuality() != 0 && !host_.SimulatorOn() && TicksSince(lastPositionTick_, now) >= kPositionLifeMs) {
      AddTrace({}, " position too old");
      MutexLock fixLock(fixLock_);
      fixQuality_ = 0;
    }
    if (FixQuality() == 0 && before != 0) {
      AddTrace({}, "bGpsDead=TRUE fix lost");
      // Lost for an old position while nothing arrives: the silence is still timed, so that
      // the byte count goes and the status falls back to "No Gps Rcvr Activity".
      if (sentencesCame) silence_ = Silence::kReported;
      cause = SilenceCause::kFixLost;
    }
  }
  if (cause != SilenceCause::kNone && !host_.SimulatorOn()) {
    Reset();
    AddTrace({}, "*** gps commands not received ***");
  }
  return cause;
}

void FixState::Reset() {
  skyAssembler_.Clear();
  satellitesUsedGga_ = 0;
  ggaOfOneSystem_ = false;
  rmcVoid_ = false;
  ggaSeen_ = false;
  rmcsSinceGga_ = 0;
  MutexLock lock(fixLock_);
  fixQuality_ = 0;
  satellitesUsed_ = 0;
  sentenceFlags_ = 0;
  positionFromRmc_ = false;
  receiverMode_ = ReceiverMode::kTracking;
  sky_.clear();
}

int FixState::HasFix(bool require3D) const {
  if (host_.SimulatorOn() || host_.MapEditOn()) return 1;
  const int quality = FixQuality();
  if (!require3D) return quality;
  return quality != 0 && fix3D_ && satellitesUsed_ >= 3 ? 1 : 0;
}

int FixState::FixQuality() const {
  MutexLock lock(fixLock_);
  return fixQuality_;
}

bool FixState::TraceOn() const {
  MutexLock lock(fixLock_);
  return trace_.On();
}

SkyView FixState::RequestSky() {
  MutexLock lock(fixLock_);
  if (!satelliteCaptureOn_) {
    sky_.clear();
    skyAssembler_.Clear();
    satelliteCaptureOn_ = true;
  }
  satelliteRequestTick_ = clock_.Now();
  return sky_;
}

ReceiverMode FixState::Mode() const {
  MutexLock lock(fixLock_);
  return receiverMode_;
}

double FixState::ApplyVariation(double deg, double sign) const {
  if (deg == kNoAngle) return kNoAngle;
  double variation;
  if (!host_.IgnoreMagVar() && magVarReceiver_ != kNoAngle) {
    variation = magVarReceiver_;
  } else {
    variation = host_.MagVarDatabase();
    if (variation == kNoAngle) variation = 0.0;
  }
  return Fold360(deg + sign * variation);
}

double FixState::TrackMagnetic(double trueDeg) const { return ApplyVariation(trueDeg, 1.0); }
double FixState::TrueFromMagnetic(double magDeg) const { return ApplyVariation(magDeg, -1.0); }

void FixState::SetFlag(int bit) {
  MutexLock lock(fixLock_);
  sentenceFlags_ |= bit;
}

int FixState::CheckBytesArriving(const std::function<bool()>& receiving) {
  MutexLock lock(fixLock_);
  if ((sentenceFlags_ & kBytesArriving) == 0 && receiving()) sentenceFlags_ |= kBytesArriving;
  return sentenceFlags_;
}

int FixState::SentenceFlags() const {
  MutexLock lock(fixLock_);
  return sentenceFlags_;
}

void FixState::AddTrace(std::string_view sentence, std::string_view event) {
  MutexLock lock(fixLock_);
  trace_.Add(sentence, event);
}

std::string FixState::WriteTrace(std::error_code* error) {
  MutexLock lock(fixLock_);
  return trace_.WriteOut(error);
}

size_t FixState::TraceLineCount() const {
  MutexLock lock(fixLock_);
  return trace_.Lines().size();
}

FixSnapshot FixState::Snapshot() const {
  FixSnapshot s;
  s.gpsPosition = gpsPosition_;
  s.positionFromRmc = positionFromRmc_;
  s.groundSpeedKt = groundSpeedKt_;
  s.trackMag = trackMag_;
  s.magVarReceiver = magVarReceiver_;
  s.gpsAltitudeFt = gpsAltitudeFt_;
  s.satellitesUsed = satellitesUsed_;
  s.fix3D = fix3D_;
  MutexLock lock(fixLock_);
  s.fixQuality = fixQuality_;
  s.sentenceFlags = sentenceFlags_;
  s.receiverMode = receiverMode_;
  s.sky = sky_;
  return s;
}

std::vector<std::string> FixState::QueuedSentences() const {
  MutexLock lock(sentenceLock_);
  std::vector<std::string> texts;
  texts.reserve(sentenceQueue_.size());
  for (const QueuedSentence& sentence : sentenceQueue_) texts.push_back(sentence.text);
  return texts;
}

}  // namespace kestra
