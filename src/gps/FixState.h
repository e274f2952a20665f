#pragma once
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Geodesy.h"
#include "gps/DebugTrace.h"
#include "gps/GpsHost.h"
#include "gps/ISerialListener.h"
#include "gps/SentenceTypes.h"
#include "gps/SkyView.h"
#include "platform/Clock.h"
#include "platform/Mutex.h"

namespace kestra {

class ReceiverLink;
struct NmeaFields;
class TrafficFeed;

// What the receiver says its position is, beyond fix or no fix.
enum class ReceiverMode : uint8_t {
  kTracking,       // measured from the satellites (or nothing said)
  kDeadReckoning,  // estimated from the last fix: GGA quality 6, mode E
  kSimulator,      // the receiver's own demonstration: GGA quality 8, mode S
};

// The flag every page shows while the receiver is not tracking: "DEAD RECKONING",
// "RECEIVER IN SIMULATOR MODE"; empty while it tracks.
std::string_view ReceiverModeFlag(ReceiverMode mode);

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
  ReceiverMode receiverMode = ReceiverMode::kTracking;
  SkyView sky;
};

// The receiver's sentences and the fix they give. Lines arrive on a channel's I/O thread
// (OnLine), which only checks them and keeps the newest of each kind in the sentence queue
// (and a bounded number of the kinds that come several to a report, GSA and GSV); once per
// display tick the main thread drains the queue (ProcessGpsInput) and parses each sentence
// into position, speed, track, altitude, fix quality and the satellites of every system.
// A fix is one only while the receiver says so: an RMC that is void (status V, mode N, or
// navigational status unsafe) takes it away whatever GGA said, and so do 3 s without an RMC,
// GGA or GNS. A sentence whose numbers are impossible is dropped as invalid.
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
  // A position not confirmed by an RMC, GGA or GNS for this long is lost.
  static constexpr Tick kPositionLifeMs = 3000;
  // GSA and GSV sentences waiting for the next tick; a flood beyond it costs its oldest.
  static constexpr size_t kMaxQueuedReports = 128;
  // Beyond these no receiver reports: the export limits of GNSS receivers are 1000 kt and
  // 18 km; an altitude below the deepest land is no measurement either.
  static constexpr double kMaxSpeedKt = 1000.0;
  static constexpr double kLowestAltitudeM = -1000.0;
  static constexpr double kHighestAltitudeM = 50000.0;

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
  // fix is lost, also by a position older than kPositionLifeMs (the fix state is then reset
  // once, unless the simulator runs).
  SilenceCause ProcessGpsInput();
  // Fix quality, satellites used, flags, RMC-position flag and satellite table back to none.
  void Reset();

  // 1 in simulator or map-edit mode; otherwise the fix quality, or with `require3D` 1 only
  // for a 3-D fix of at least 3 satellites.
  int HasFix(bool require3D) const;
  bool IsDifferentialFix() const { return FixQuality() >= 2; }
  // The satellite page asks on every redraw; the capture of GSV sentences lapses 5 s after
  // the last request.
  SkyView RequestSky();
  // Dead reckoning or the receiver's simulator: shown as such, never as a plain fix.
  ReceiverMode Mode() const;

  // True track to magnetic and back: the receiver's variation unless the pilot ignores it or
  // there is none, else the database variation (0 when unknown). kNoAngle stays kNoAngle.
  double TrackMagnetic(double trueDeg) const;
  double TrueFromMagnetic(double magDeg) const;

  // Under fixLock: when the bytes-arriving bit is clear, asks `receiving` and sets the bit
  // when it says yes. Returns the flags.
  int CheckBytesArriving(const std::function<bool()>& receiving);
  int SentenceFlags() const;
  void AddTrace(std::string_view sentence, std::string_view event);
  bool TraceOn() const;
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
  int FixQuality() const;
  bool Fix3D() const { return fix3D_; }
  void SetFix3D(bool on) { fix3D_ = on; }
  // Lines received so far, good or bad.
  uint64_t LinesSeen() const { return linesSeen_.load(); }
  // Sentences waiting for the next tick (tests and tools).
  std::vector<std::string> QueuedSentences() const;

 private:
  // What a GGA or GNS (or, from a receiver that sends no GGA, an RMC) says about the fix.
  struct FixReport {
    std::string_view time;  // the receiver's time of the report
    int quality = -1;       // -1: not given
    bool hasPosition = false;
    GeoPoint position;
  };
  void ParseRmc(const NmeaFields& f);
  void ParseVtg(const NmeaFields& f);
  void ParseGga(const NmeaFields& f);
  void ParseGns(const NmeaFields& f);
  void ParseGll(const NmeaFields& f);
  void ParseGsv(const NmeaFields& f);
  void ParseGsa(const NmeaFields& f);
  void ParseZda(const NmeaFields& f);
  void ApplyFixReport(const FixReport& report);
  void SetPosition(const GeoPoint& position, bool fromRmc);
  void SetReceiverMode(ReceiverMode mode);
  void SetFixQuality(int quality);
  void PublishSky();
  void UpdateSatellitesUsed();
  // The sentence being parsed is dropped: its numbers are impossible.
  void RejectInvalid(const char* kind);
  // The last RMC was void and speaks for a report of `time`.
  bool RmcVoidFor(std::string_view time) const;
  bool GgaRecently() const;
  void SetFlag(int bit);
  double ApplyVariation(double deg, double sign) const;
  void Queue(const SentenceType& type, std::string_view sentence);

  GpsHost& host_;
  std::string_view parsing_;  // the sentence ParseSentence is working on, for the trace
  const TickClock& clock_;
  ReceiverLink* link_ = nullptr;
  TrafficFeed* traffic_ = nullptr;

  struct QueuedSentence {
    SentenceKind kind;
    bool report;  // of a kind that comes several to a report (counted in queuedReports_)
    std::string text;
  };
  // Lock order: the sentence lock may be held when the fix lock is taken (the tick parses the
  // queue under it), never the reverse.
  mutable Mutex sentenceLock_;
  std::deque<QueuedSentence> sentenceQueue_ KESTRA_GUARDED_BY(sentenceLock_);
  size_t queuedReports_ KESTRA_GUARDED_BY(sentenceLock_) = 0;

  mutable Mutex fixLock_;
  int sentenceFlags_ KESTRA_GUARDED_BY(fixLock_) = 0;
  int fixQuality_ KESTRA_GUARDED_BY(fixLock_) = 0;
  DebugTrace trace_ KESTRA_GUARDED_BY(fixLock_);
  bool anyAccepted_ KESTRA_GUARDED_BY(fixLock_) = false;
  Tick lastAcceptedTick_ KESTRA_GUARDED_BY(fixLock_) = 0;

  ReceiverMode receiverMode_ KESTRA_GUARDED_BY(fixLock_) = ReceiverMode::kTracking;
  SkyView sky_ KESTRA_GUARDED_BY(fixLock_);

  GeoPoint gpsPosition_;
  bool positionFromRmc_ = false;
  Tick parseTick_ = 0;          // the tick the sentences being parsed count for
  bool rmcVoid_ = false;        // the last RMC said "no fix" ...
  std::string voidRmcTime_;     // ... for this second
  Tick lastRmcTick_ = 0;
  bool ggaSeen_ = false;        // a GGA or GNS has been parsed ...
  Tick lastGgaTick_ = 0;        // ... this tick
  int lastGgaQuality_ = 0;      // and its quality ...
  std::string lastGgaTime_;     // ... and second
  int rmcsSinceGga_ = 0;        // RMCs with a fix since the last GGA or GNS (counted to 2)
  Tick lastPositionTick_ = 0;   // the fix was last confirmed
  int satellitesUsedGga_ = 0;
  bool ggaOfOneSystem_ = false;  // the last GGA or GNS had a one-system talker
  double groundSpeedKt_ = kNoAngle;
  double trackMag_ = kNoAngle;
  double magVarReceiver_ = kNoAngle;
  int gpsAltitudeFt_ = kNoAltitude;
  int satellitesUsed_ = 0;
  bool fix3D_ = true;

  std::atomic<uint64_t> linesSeen_{0};
  std::atomic<bool> satelliteCaptureOn_{false};
  Tick satelliteRequestTick_ = 0;

  SkyAssembler skyAssembler_;  // main thread

  // Silence detection, main thread only.
  enum class Silence { kNoSentenceYet, kTiming, kReported };
  Silence silence_ = Silence::kNoSentenceYet;
  Tick lastSentenceTick_ = 0;
};

}  // namespace kestra
