#include "gps/FixState.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/Numbers.h"
#include "core/TextCase.h"
#include "gps/ReceiverLink.h"
#include "gps/SatelliteWord.h"
#include "gps/SentenceTypes.h"
#include "gps/SerialChannel.h"
#include "traffic/TrafficFeed.h"

namespace kestra {

namespace {

constexpr int kMaxFields = 25;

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

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A number field; one that reads as infinite or not-a-number counts as unreadable (0), so no
// later arithmetic meets it.
double Number(std::string_view field) {
  double v = ParseDouble(field);
  return std::isfinite(v) ? v : 0.0;
}

// ddmm.mmm with its hemisphere letter to radians; false for a value no place on earth has.
bool ReadCoordinate(std::string_view value, std::string_view hemisphere, char negative,
                    double limitRad, double& out) {
  double v = Number(value);
  if (hemisphere.size() == 1 && hemisphere[0] == negative) v = -v;
  double rad = NmeaToRadians(v);
  if (!(std::fabs(rad) <= limitRad)) return false;
  out = rad;
  return true;
}

bool ReadPosition(std::string_view lat, std::string_view ns, std::string_view lon,
                  std::string_view ew, GeoPoint& out) {
  double la, lo;
  if (!ReadCoordinate(lat, ns, 'S', kPi / 2 + 1e-12, la) ||
      !ReadCoordinate(lon, ew, 'W', kPi + 1e-12, lo))
    return false;
  out = GeoPoint(la, lo);
  return true;
}

// Degrees folded into [0, 360) even for absurd inputs.
double Fold360(double deg) {
  double r = PositiveModulo(std::fmod(deg, 360.0), 360.0);
  return r >= 0.0 && r < 360.0 ? r : 0.0;
}

}  // namespace

struct FixState::Fields {
  std::string_view f[kMaxFields];
  int count = 0;
  std::string_view operator[](int i) const { return i < count ? f[i] : std::string_view(); }
};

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
  {
    std::lock_guard lock(sentenceLock_);
    switch (type->queue) {
      case QueuePolicy::kWhileCapturing:
        if (satelliteCaptureOn_) sentenceQueue_.push_back({type->kind, std::string(sentence)});
        break;
      case QueuePolicy::kEvery:
        sentenceQueue_.push_back({type->kind, std::string(sentence)});
        break;
      case QueuePolicy::kNewest:
        std::erase_if(sentenceQueue_, [type](const QueuedSentence& q) { return q.kind == type->kind; });
        sentenceQueue_.push_back({type->kind, std::string(sentence)});
        break;
    }
  }
  std::lock_guard lock(fixLock_);
  Tick now = clock_.Now();
  if (trace_.On()) {
    char event[48];
    std::snprintf(event, sizeof event, " ok (delta %u)", anyAccepted_ ? TicksSince(lastAcceptedTick_, now) : 0u);
    trace_.Add(sentence, event);
  }
  anyAccepted_ = true;
  lastAcceptedTick_ = now;
}

void FixState::ParseSentence(std::string_view text) {
  if (host_.SimulatorOn()) return;
  text = text.substr(0, std::min<size_t>(text.size(), SerialChannel::kMaxLine));
  Fields fields;
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != ',') continue;
    fields.f[fields.count++] = text.substr(start, i - start);
    start = i + 1;
    if (fields.count == kMaxFields) break;
  }
  if (fields.count < kMaxFields) fields.f[fields.count++] = text.substr(start);
  std::string_view& last = fields.f[fields.count - 1];
  last = last.substr(0, std::min(last.find('*'), last.size()));

  const SentenceType* type = FindSentenceType(fields.f[0]);
  if (!type) return;
  bool ok = type->kind == SentenceKind::kGsv
                ? fields.count == 8 || fields.count == 12 || fields.count == 16 || fields.count == 20
                : fields.count >= type->minFields;
  if (!ok) {
    AddTrace(text, type->failText);
    return;
  }
  parsing_ = text;
  switch (type->kind) {
    case SentenceKind::kRmc: ParseRmc(fields); break;
    case SentenceKind::kVtg: ParseVtg(fields); break;
    case SentenceKind::kGga: ParseGga(fields); break;
    case SentenceKind::kGsv: ParseGsv(fields); break;
    case SentenceKind::kGsa: ParseGsa(fields); break;
    case SentenceKind::kFlarmStatus:
    case SentenceKind::kFlarmTraffic:
      if (traffic_ && !traffic_->OfferFlarmSentence(text)) AddTrace(text, type->failText);
      break;
  }
  parsing_ = {};
}

void FixState::ParseRmc(const Fields& f) {
  SetFlag(kRmcOrVtgAccepted);
  if (f[2] != "A") {
    AddTrace(parsing_, " RMC NOT LOCKED");
    return;
  }
  GeoPoint position;
  if (!f[3].empty() && !f[5].empty() && ReadPosition(f[3], f[4], f[5], f[6], position)) {
    gpsPosition_ = position;
    positionFromRmc_ = true;
  } else {
    positionFromRmc_ = false;
  }
  if (!f[7].empty()) groundSpeedKt_ = Number(f[7]);
  if (f[11] == "E" || f[11] == "W") {
    if (!f[10].empty()) {
      double v = Number(f[10]);
      magVarReceiver_ = f[11] == "E" ? -v : v;
    }
  } else {
    magVarReceiver_ = kNoAngle;
  }
  if (!f[8].empty()) trackMag_ = TrackMagnetic(Number(f[8]));
}

void FixState::ParseVtg(const Fields& f) {
  SetFlag(kRmcOrVtgAccepted);
  if (!f[5].empty())
    groundSpeedKt_ = Number(f[5]);
  else if (!f[7].empty())
    groundSpeedKt_ = Number(f[7]) * kKnotsPerKmh;
  if (!f[1].empty()) trackMag_ = TrackMagnetic(Number(f[1]));
}

void FixState::ParseGga(const Fields& f) {
  SetFlag(kGgaAccepted);
  GeoPoint position;
  if (!positionFromRmc_ && !f[2].empty() && !f[4].empty() && ReadPosition(f[2], f[3], f[4], f[5], position))
    gpsPosition_ = position;
  if (!f[7].empty()) satellitesUsed_ = ParseInt(f[7]);
  if (!f[6].empty()) {
    std::lock_guard lock(fixLock_);
    fixQuality_ = ParseInt(f[6]);
    // A fix without speed and track, or without a position, is no fix for navigation.
    if (fixQuality_ != 0 && ((sentenceFlags_ & kRmcOrVtgAccepted) == 0 || !gpsPosition_.IsValid()))
      fixQuality_ = 0;
  }
  if (!f[9].empty()) {
    double feet = Number(f[9]) * kFeetPerMetre;
    if (feet > -2147483648.0 && feet < 2147483648.0) gpsAltitudeFt_ = static_cast<int>(feet);
  }
  if (link_) link_->AfterGgaStored();
}

void FixState::ParseGsv(const Fields& f) {
  int messages = ParseInt(f[1]);
  int message = ParseInt(f[2]);
  for (int k = 4; k < f.count; k += 4) {
    if (f[k].empty()) continue;
    long long index = 4LL * (static_cast<long long>(message) - 1) + (k / 4 - 1);
    if (index < 0 || index >= static_cast<long long>(pendingSatellites_.size())) continue;
    int prn = ParseInt(f[k]);
    int elevation = f[k + 1].empty() ? SatelliteWord::kNoElevation : ParseInt(f[k + 1]);
    if (elevation < 0) elevation = SatelliteWord::kNoElevation;
    int azimuth = ParseInt(f[k + 2]);
    int snr = f[k + 3].empty() ? 0 : ParseInt(f[k + 3]);
    bool used = std::find(usedPrns_.begin(), usedPrns_.end(), prn) != usedPrns_.end();
    pendingSatellites_[static_cast<size_t>(index)] = SatelliteWord::Pack(prn, used, snr, azimuth, elevation);
  }
  if (message == messages) {
    {
      std::lock_guard lock(fixLock_);
      satellites_ = pendingSatellites_;
    }
    pendingSatellites_.fill(0);
    usedPrns_.fill(0);
  }
}

void FixState::ParseGsa(const Fields& f) {
  fix3D_ = f[2] == "3";
  for (int i = 0; i < 12; ++i) usedPrns_[static_cast<size_t>(i)] = f[3 + i].empty() ? 0 : ParseInt(f[3 + i]);
}

FixState::SilenceCause FixState::ProcessGpsInput() {
  Tick now = clock_.Now();
  if (satelliteCaptureOn_ && TicksSince(satelliteRequestTick_, now) >= kSatelliteCaptureMs)
    satelliteCaptureOn_ = false;
  SilenceCause cause = SilenceCause::kNone;
  {
    std::lock_guard lock(sentenceLock_);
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
    int before = fixQuality_;
    for (const QueuedSentence& sentence : sentenceQueue_) ParseSentence(sentence.text);
    sentenceQueue_.clear();
    if (fixQuality_ == 0 && before != 0) {
      AddTrace({}, "bGpsDead=TRUE fix lost");
      silence_ = Silence::kReported;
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
  std::lock_guard lock(fixLock_);
  fixQuality_ = 0;
  satellitesUsed_ = 0;
  sentenceFlags_ = 0;
  positionFromRmc_ = false;
  satellites_.fill(0);
}

int FixState::HasFix(bool require3D) const {
  if (host_.SimulatorOn() || host_.MapEditOn()) return 1;
  if (!require3D) return fixQuality_;
  return fixQuality_ != 0 && fix3D_ && satellitesUsed_ >= 3 ? 1 : 0;
}

SatelliteTable FixState::RequestSatellites() {
  std::lock_guard lock(fixLock_);
  if (!satelliteCaptureOn_) {
    satellites_.fill(0);
    satelliteCaptureOn_ = true;
  }
  satelliteRequestTick_ = clock_.Now();
  return satellites_;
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
  std::lock_guard lock(fixLock_);
  sentenceFlags_ |= bit;
}

int FixState::CheckBytesArriving(const std::function<bool()>& receiving) {
  std::lock_guard lock(fixLock_);
  if ((sentenceFlags_ & kBytesArriving) == 0 && receiving()) sentenceFlags_ |= kBytesArriving;
  return sentenceFlags_;
}

int FixState::SentenceFlags() const {
  std::lock_guard lock(fixLock_);
  return sentenceFlags_;
}

void FixState::AddTrace(std::string_view sentence, std::string_view event) {
  std::lock_guard lock(fixLock_);
  trace_.Add(sentence, event);
}

std::string FixState::WriteTrace(std::error_code* error) {
  std::lock_guard lock(fixLock_);
  return trace_.WriteOut(error);
}

size_t FixState::TraceLineCount() const {
  std::lock_guard lock(fixLock_);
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
  std::lock_guard lock(fixLock_);
  s.fixQuality = fixQuality_;
  s.sentenceFlags = sentenceFlags_;
  s.satellites = satellites_;
  return s;
}

std::vector<std::string> FixState::QueuedSentences() const {
  std::lock_guard lock(sentenceLock_);
  std::vector<std::string> texts;
  texts.reserve(sentenceQueue_.size());
  for (const QueuedSentence& sentence : sentenceQueue_) texts.push_back(sentence.text);
  return texts;
}

}  // namespace kestra
