#pragma once
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "core/Geodesy.h"
#include "gps/DebugTrace.h"
#include "gps/GpsHost.h"
#include "gps/ISerialListener.h"
#include "gps/SentenceTypes.h"
#include "platform/Clock.h"

namespace kestra {

class ReceiverLink;
class TrafficFeed;

using SatelliteTable = std::array<uint32_t, 12>;

// A copy of the fix state for display and tools.
struct FixSnapshot {
  GeoPoint gpsPosition;
  bool positionFromRmc = false;
  double groundSpeedKt = kNoAngle;
  double trackMag = kNoAngle;
  double magVarReceiver = kNoAngle;
  int gpsAltitudeFt = kNoAltitude;
  int satellitesUsed = 0;
  int fixQuality = 0;
  bool fix3D = true;
  int sentenceFlags = 0;
  SatelliteTable satellites{};
};

// The receiver's sentences and the fix they give. Lines arrive on a channel's I/O thread
// (OnLine), which only checks them and keeps the newest of each kind in the sentence queue;
// once per display tick the main thread drains the queue (ProcessGpsInput) and parses each
// sentence into position, speed, track, altitude, fix quality and the satellite table.
// Locks: sentenceLock guards the queue, fixLock the flags, fix quality, satellite table and
// trace; sentenceLock is always taken first. The other values are written on the main
// thread only.
class FixState final : public ISerialListener {
 public:
  // Bits of SentenceFlags().
  static constexpr int kBytesArriving = 1;  // owned by the link supervision
  static constexpr int kGoodChecksum = 2;
  static constexpr int kGgaAccepted = 4;
  static constexpr int kRmcOrVtgAccepted = 8;
  static constexpr Tick kSilenceMs = 5000;
  static constexpr Tick kSatelliteCaptureMs = 5000;

  // `traceFolder` (ending in "/"): a "kestra.txt" there switches the debug trace on, and the
  // trace is written there as "kestra%d.txt" when the fix state goes. Empty: no trace.
  // `traceAlways`: traced without the switch file.
  explicit FixState(GpsHost& host, const TickClock& clock = ProcessClock(),
                    std::string traceFolder = {}, bool traceAlways = false);
  ~FixState() override;
  FixState(const FixState&) = delete;
  FixState& operator=(const FixState&) = delete;

  // Set before any channel delivers lines; null for none.
  void SetReceiverLink(ReceiverLink* link) { link_ = link; }
  // Where FLARM's traffic sentences go, at the tick that parses them; null: nowhere.
  void SetTrafficFeed(TrafficFeed* feed) { traffic_ = feed; }

  // ISerialListener, on the I/O thread: checks a line and queues it (AcceptLine).
  void OnLine(SerialChannel& channel, const char* text, int length) override;
  // The same for a line from elsewhere (a recording): any thread, any length.
  void AcceptLine(std::string_view line);

  // Main thread: parses one sentence into the fix state. ProcessGpsInput calls it with the
  // queue locked.
  void ParseSentence(std::string_view text);
  // Why ProcessGpsInput declared the receiver silent.
  enum class SilenceCause { kNone, kNoSentences, kFixLost };
  // Main thread, once per display tick: lapses the satellite capture, drains and parses the
  // queue, and declares the receiver silent after kSilenceMs without sentences or when the
  // fix is lost (the fix state is then reset once, unless the simulator runs).
  SilenceCause ProcessGpsInput();
  // Fix quality, satellites used, flags, RMC-position flag and satellite table back to none.
  void Reset();

  // 1 in simulator or map-edit mode; otherwise the fix quality, or with `require3D` 1 only
  // for a 3-D fix of at least 3 satellites.
  int HasFix(bool require3D) const;
  bool IsDifferentialFix() const { return fixQuality_ >= 2; }
  // The satellite page asks on every redraw; the capture of GSV sentences lapses 5 s after
  // the last request.
  SatelliteTable RequestSatellites();

  // True track to magnetic and back: the receiver's variation unless the pilot ignores it or
  // there is none, else the database variation (0 when unknown). kNoAngle stays kNoAngle.
  double TrackMagnetic(double trueDeg) const;
  double TrueFromMagnetic(double magDeg) const;

  // Under fixLock: when the bytes-arriving bit is clear, asks `receiving` and sets the bit
  // when it says yes. Returns the flags.
  int CheckBytesArriving(const std::function<bool()>& receiving);
  int SentenceFlags() const;
  void AddTrace(std::string_view sentence, std::string_view event);
  bool TraceOn() const { return trace_.On(); }
  // Writes the trace now (also done on destruction); the file name, or empty (with the
  // system's reason in `error` when given and the file could not be written).
  std::string WriteTrace(std::error_code* error = nullptr);
  // The trace lines gathered and not yet written.
  size_t TraceLineCount() const;

  FixSnapshot Snapshot() const;
  const GeoPoint& GpsPosition() const { return gpsPosition_; }
  double GroundSpeedKt() const { return groundSpeedKt_; }
  double TrackMag() const { return trackMag_; }
  // The navigation step holds the track while the aircraft is slow.
  void SetTrackMag(double deg) { trackMag_ = deg; }
  double MagVarReceiver() const { return magVarReceiver_; }
  // The receiver's variation is forgotten (simulator or map edit switched on): the database
  // variation applies until the receiver reports one again.
  void ForgetReceiverVariation() { magVarReceiver_ = kNoAngle; }
  int GpsAltitudeFt() const { return gpsAltitudeFt_; }
  int SatellitesUsed() const { return satellitesUsed_; }
  int FixQuality() const { return fixQuality_; }
  bool Fix3D() const { return fix3D_; }
  void SetFix3D(bool on) { fix3D_ = on; }
  // Lines received so far, good or bad.
  uint64_t LinesSeen() const { return linesSeen_.load(); }
  // Sentences waiting for the next tick (tests and tools).
  std::vector<std::string> QueuedSentences() const;

 private:
  struct Fields;
  void ParseRmc(const Fields& f);
  void ParseVtg(const Fields& f);
  void ParseGga(const Fields& f);
  void ParseGsv(const Fields& f);
  void ParseGsa(const Fields& f);
  void SetFlag(int bit);
  double ApplyVariation(double deg, double sign) const;

  GpsHost& host_;
  std::string_view parsing_;  // the sentence ParseSentence is working on, for the trace
  const TickClock& clock_;
  ReceiverLink* link_ = nullptr;
  TrafficFeed* traffic_ = nullptr;

  struct QueuedSentence {
    SentenceKind kind;
    std::string text;
  };
  mutable std::mutex sentenceLock_;
  std::vector<QueuedSentence> sentenceQueue_;

  mutable std::mutex fixLock_;
  int sentenceFlags_ = 0;
  int fixQuality_ = 0;
  SatelliteTable satellites_{};
  DebugTrace trace_;
  bool anyAccepted_ = false;
  Tick lastAcceptedTick_ = 0;

  GeoPoint gpsPosition_;
  bool positionFromRmc_ = false;
  double groundSpeedKt_ = kNoAngle;
  double trackMag_ = kNoAngle;
  double magVarReceiver_ = kNoAngle;
  int gpsAltitudeFt_ = kNoAltitude;
  int satellitesUsed_ = 0;
  bool fix3D_ = true;

  std::atomic<uint64_t> linesSeen_{0};
  std::atomic<bool> satelliteCaptureOn_{false};
  Tick satelliteRequestTick_ = 0;

  // GSV assembly: PRNs of the last GSA and the table of the cycle being received.
  std::array<int, 12> usedPrns_{};
  SatelliteTable pendingSatellites_{};

  // Silence detection, main thread only.
  enum class Silence { kNoSentenceYet, kTiming, kReported };
  Silence silence_ = Silence::kNoSentenceYet;
  Tick lastSentenceTick_ = 0;
};

}  // namespace kestra
