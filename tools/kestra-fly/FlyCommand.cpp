/*
 * Drives a CKestraDoc from the command line and prints its navigation state as CSV. Parse checks
 * the arguments, then RunKestraFly sets the data folders, prepares throw-away settings, loads the
 * database and builds the plan from keys, a route or a file. A loop over 500 ms ticks moves a
 * manual clock, feeds recorded sentences if there are any, and lets the document update itself.
 * Once the document exists, errors are printed as "# message" lines on `out` and kept in exitCode,
 * so that the later steps are skipped and the database is still unpublished at the end.
 */
#include "FlyCommand.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>

#include "core/DataFolders.h"
#include "core/FileFinder.h"
#include "core/Numbers.h"
#include "core/ProcessState.h"
#include "core/SettingsStore.h"
#include "core/StringTable.h"
#include "core/TextCase.h"
#include "navdb/FixRecord.h"
#include "navdb/NavDatabase.h"
#include "navdb/loading/DatabaseLoader.h"
#include "navdb/loading/IcaoLetter.h"
#include "navdb/loading/UserFixList.h"
#include "exchange/DocumentPlanFiles.h"
#include "exchange/TrackFormats.h"
#include "nav/CKestraDoc.h"
#include "platform/AtomicFile.h"
#include "platform/Clock.h"
#include "platform/Folders.h"

#include <stdlib.h>

namespace kestra::tools {

namespace {

constexpr const char* kUsage =
    "usage: kestra-fly [--documents DIR] [--program DIR] [--plan-keys \"a.KXYZ v.ABC f.DEF ...\"]\n"
    "                  [--direct KEY [--obs DEG]] [--sim [--start LAT LON] [--speed KT] [--altitude FT]]\n"
    "                  [--nmea FILE] [--ticks N] [--every K] [--auto-sequence]\n"
    "                  [--route \"TEXT\"] [--open-plan FILE] [--save-plan FILE]\n"
    "                  [--track-out FILE.trk|.gpx|.kml] [--flight-log]\n"
    "Loads the navigation data from the data folders, builds the flight plan, flies the simulator\n"
    "(--sim) or replays a receiver recording (--nmea, one sentence cycle per second) for N ticks\n"
    "of 500 ms (default 100) and prints a CSV row every K ticks (default 1):\n"
    "tick,lat_deg,lon_deg,gs_kt,track_mag,alt_ft,active,dist_nm,brg_mag,xtk_nm,dtk_true,ete_s,title\n"
    "Lines starting with '#' report sequencing and the messages the navigator raised.\n"
    "--route expands a typed route with airways into the plan (printed as '# route ...');\n"
    "--open-plan reads a plan: .fp, FliteStar .txt, GPX .gpx, Garmin .fpl, Little Navmap .lnmpln\n"
    "or X-Plane .fms (each waypoint matched to the data, the list printed as '# message' lines);\n"
    "--save-plan writes the plan at the start, in the format of its extension (.fp for others);\n"
    "given with --open-plan alone it converts the plan and flies nothing.\n"
    "--track-out records the track and writes it at the end (.trk, or .gpx or .kml for other\n"
    "programs); --flight-log writes kestra-log.txt into the first data folder as the program does.\n";

// The optional fields tell "not given" from a real value such as speed 0 or altitude 0. For nmea
// and direct an empty string means not given, which is why Parse refuses empty values for them.
struct FlyArgs {
  std::optional<std::string> documents, program;
  std::vector<std::string> planKeys;
  std::string direct, obs;
  bool haveObs = false;
  bool sim = false;
  std::optional<std::pair<double, double>> start;
  std::optional<double> speed;
  std::optional<int> altitude;
  std::string nmea;
  int ticks = 100;
  bool flightAsked = false;  // --sim, --nmea, --ticks or --direct
  int every = 1;
  bool autoSequence = false;
  std::optional<std::string> route, openPlan, savePlan, trackOut;
  bool flightLog = false;
};

// The text must end right after the number, so "12x" and "12 " both fail. fail() has to be asked
// first: peek() on a stream that has already reached its end can set the fail bit itself, and good
// input would then look bad.
bool WholeDouble(const std::string& text, double& value) {
  std::istringstream in(text);
  in >> value;
  return !in.fail() && in.peek() == std::char_traits<char>::eof();
}

// Goes through a double, so "1e2" and "100.0" are both accepted as 100, while "2.5" is refused
// because it differs from 2. `value` is left alone on failure.
bool WholeInt(const std::string& text, int& value) {
  double d = 0;
  if (!WholeDouble(text, d) || d != static_cast<int>(d)) return false;
  value = static_cast<int>(d);
  return true;
}

// The usage error text, or empty.
std::string Parse(const std::vector<std::string>& args, FlyArgs& a) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Moves i onto the value it takes, so calling it twice reads two words, as --start does. `arg`
    // refers to the vector element and not to i, so it still names the option afterwards.
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) return false;
      out = args[++i];
      return true;
    };
    std::string v, w;
    if (arg == "--documents" || arg == "--program") {
      if (!value(v)) return arg + " needs a folder";
      (arg == "--documents" ? a.documents : a.program) = v;
    } else if (arg == "--plan-keys") {
      if (!value(v)) return "--plan-keys needs the keys";
      std::istringstream in(v);
      for (std::string key; in >> key;) a.planKeys.push_back(key);
    } else if (arg == "--direct") {
      if (!value(a.direct) || a.direct.empty()) return "--direct needs a key";
      a.flightAsked = true;
    } else if (arg == "--obs") {
      int deg = 0;
      // The number is parsed only to check its range; the text itself is kept, because DirectTo
      // takes the course as text.
      if (!value(a.obs) || !WholeInt(a.obs, deg) || deg < 0 || deg > 360) return "--obs needs a course 0 to 360";
      a.haveObs = true;
    } else if (arg == "--sim") {
      a.sim = a.flightAsked = true;
    } else if (arg == "--start") {
      double lat = 0, lon = 0;
      if (!value(v) || !value(w) || !WholeDouble(v, lat) || !WholeDouble(w, lon) || lat < -90 || lat > 90 ||
          lon < -180 || lon > 180)
        return "--start needs a latitude and a longitude in decimal degrees";
      a.start = {lat, lon};
    } else if (arg == "--speed") {
      double kt = 0;
      if (!value(v) || !WholeDouble(v, kt) || kt < 0 || kt > 700) return "--speed needs knots from 0 to 700";
      a.speed = kt;
    } else if (arg == "--altitude") {
      int ft = 0;
      if (!value(v) || !WholeInt(v, ft) || ft < -2000 || ft > 60000) return "--altitude needs feet";
      a.altitude = ft;
    } else if (arg == "--nmea") {
      if (!value(a.nmea) || a.nmea.empty()) return "--nmea needs a file";
      a.flightAsked = true;
    } else if (arg == "--ticks") {
      if (!value(v) || !WholeInt(v, a.ticks) || a.ticks < 0) return "--ticks needs a count";
      a.flightAsked = true;
    } else if (arg == "--every") {
      if (!value(v) || !WholeInt(v, a.every) || a.every < 1) return "--every needs a count of at least 1";
    } else if (arg == "--auto-sequence") {
      a.autoSequence = true;
    } else if (arg == "--route") {
      if (!value(v) || v.empty()) return "--route needs the route text";
      a.route = v;
    } else if (arg == "--open-plan" || arg == "--save-plan" || arg == "--track-out") {
      if (!value(v) || v.empty()) return arg + " needs a file";
      (arg == "--open-plan" ? a.openPlan : arg == "--save-plan" ? a.savePlan : a.trackOut) = v;
    } else if (arg == "--flight-log") {
      a.flightLog = true;
    } else if (arg == "--help" || arg == "-h") {
      // A marker and not an error: RunKestraFly compares the result with this word and then prints
      // the usage to `out` with exit code 0.
      return "help";
    } else {
      return "unknown argument " + arg;
    }
  }
  // Rules between options are checked after the loop, so the options may come in any order.
  if (a.haveObs && a.direct.empty()) return "--obs needs --direct";
  if (!a.sim && (a.start || a.speed || a.altitude)) return "--start, --speed and --altitude need --sim";
  if (a.sim && !a.nmea.empty()) return "--sim and --nmea exclude each other";
  if ((a.route ? 1 : 0) + (a.openPlan ? 1 : 0) + (a.planKeys.empty() ? 0 : 1) > 1)
    return "--plan-keys, --route and --open-plan exclude each other";
  // The last step of RunKestraFly relies on this check: a name without a TrackFormatOf result can
  // only be a .trk file there.
  if (a.trackOut && !EndsWithIgnoringCase(*a.trackOut, ".trk") && !TrackFormatOf(*a.trackOut))
    return "--track-out writes .trk, .gpx or .kml";
  // Converting a plan from one format into another flies nothing.
  if (a.savePlan && !a.flightAsked && !a.trackOut && !a.flightLog) a.ticks = 0;
  return {};
}

// The host of a window-less document: messages become "#" lines, questions are declined.
class FlyHost final : public DocumentHost {
 public:
  explicit FlyHost(std::ostream& out) : out_(out) {}
  void MessageBox(const std::string& text, const std::string& title, Icon) override { Message(title, text); }
  bool AskYesNo(const std::string& text, const std::string& title) override {
    Message(title, text);
    return false;
  }
  void SetDocumentTitle(const std::string& title) override { title_ = title; }
  void SetModified(bool) override {}
  void RequestRepaint() override {}
  void CloseAirportDiagram() override {}
  void ShowLayerToast(const std::string&) override {}
  bool WarnWithDontShowAgain(const std::string&, const std::string&) override { return false; }
  // A message of several lines (the list of an opened plan) keeps them: "#   " before each
  // further line.
  void Message(const std::string& title, const std::string& text) {
    // CRs go first, so that a CR LF counts as one line break. Each LF then becomes LF, '#' and
    // three spaces, five characters in all; stepping over those five keeps the search from finding
    // the same LF forever. "a\r\nb" becomes "a", then "#   b" on the next line.
    std::string lines = text;
    for (size_t at = 0; (at = lines.find('\r', at)) != std::string::npos;) lines.erase(at, 1);
    for (size_t at = 0; (at = lines.find('\n', at)) != std::string::npos; at += 5) lines.replace(at, 1, "\n#   ");
    out_ << "# message " << title << ": " << lines << "\n";
  }
  const std::string& Title() const { return title_; }

 private:
  std::ostream& out_;
  std::string title_;
};

// Swallows the loading steps, so that only rows and '#' lines reach the output.
class SilentSink final : public LoadProgressSink {
 public:
  bool Progress(const std::string&, int, int) override { return true; }
  void Finish(const std::string&, int) override {}
};

// A private folder for the run's settings profile, removed afterwards, so that nothing of
// the pilot's own settings is read or written.
class ScratchFolder {
 public:
  ScratchFolder() {
    // mkdtemp replaces the six X in the string's own buffer and creates the folder. On failure
    // path_ stays empty, which Ok() reports and which keeps the destructor from removing anything.
    std::string pattern = (std::filesystem::temp_directory_path() / "kestra-fly-XXXXXX").string();
    if (::mkdtemp(pattern.data())) path_ = pattern;
  }
  ~ScratchFolder() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  // A copy would remove the folder while the other object still uses it.
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  bool Ok() const { return !path_.empty(); }
  std::string File(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// The sentinel means "no value" and gives an empty CSV column, so that a missing distance is not
// mistaken for 0.00. The comparison is exact, so the caller has to pass the very constant that its
// source uses.
std::string Field(double value, double sentinel, const char* format) {
  if (value == sentinel) return {};
  char text[48];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// The thirteen columns must keep the order of the header line in RunKestraFly and of the list in
// kUsage. Latitude and longitude are turned from radians into degrees, and stay empty without a
// valid position.
std::string Row(int tick, CKestraDoc& doc, const FlyHost& host) {
  const NavigationState s = doc.Navigation();
  const GeoPoint p = doc.CurrentPosition();
  std::string row = std::to_string(tick) + ",";
  row += (p.IsValid() ? Field(p.lat * kDegPerRad, kNoAngle, "%.6f") : "") + ",";
  row += (p.IsValid() ? Field(p.lon * kDegPerRad, kNoAngle, "%.6f") : "") + ",";
  row += Field(doc.GroundSpeed(), kNoAngle, "%.1f") + ",";
  row += Field(doc.CurrentTrack(), kNoAngle, "%.0f") + ",";
  const int alt = doc.Altitude();
  row += (alt == kNoAltitude ? std::string() : std::to_string(alt)) + ",";
  row += s.activeIdent + ",";
  row += Field(s.distToActiveNm, kNoDistance, "%.2f") + ",";
  row += Field(s.bearingToActiveMag, kNoAngle, "%.0f") + ",";
  row += Field(s.crossTrackNm, kNoDistance, "%.2f") + ",";
  row += Field(s.desiredTrackTrue, kNoAngle, "%.1f") + ",";
  const int ete = doc.EteSeconds();
  row += (ete < 0 ? std::string() : std::to_string(ete)) + ",";
  row += host.Title();
  return row;
}

// The recording cut into cycles: the sentences up to and including each RMC.
std::vector<std::vector<std::string>> Cycles(const std::string& text) {
  // Starts with one empty cycle so that back() is valid from the first sentence on. Sentences GGA,
  // RMC, GGA, RMC, GSA give three cycles, the last one holding GSA alone.
  std::vector<std::vector<std::string>> cycles(1);
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
    if (line.empty()) continue;
    cycles.back().push_back(line);
    // In "$GPRMC,..." the sentence type stands at positions 3 to 5, after the '$' and two talker
    // letters. The length test comes first because compare() throws when its start lies beyond the
    // end of the string.
    if (line.size() > 6 && line.compare(3, 3, "RMC") == 0) cycles.emplace_back();
  }
  // A recording that ends with an RMC leaves an empty cycle behind, and so does empty text, which
  // therefore gives no cycles at all.
  if (cycles.back().empty()) cycles.pop_back();
  return cycles;
}

}  // namespace

int RunKestraFly(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  FlyArgs a;
  if (std::string error = Parse(args, a); !error.empty()) {
    if (error == "help") {
      out << kUsage;
      return 0;
    }
    err << "kestra-fly: " << error << "\n" << kUsage;
    return 2;
  }
  // The overrides come before BuildDataSearchPath, which would otherwise be built from the usual
  // folders.
  if (a.program) OverrideProgramFolder(WithTrailingSlash(*a.program));
  if (a.documents) OverrideDocumentsFolder(std::optional<std::string>(WithTrailingSlash(*a.documents)));
  ProcessState::Get().SetDataSearchPath(BuildDataSearchPath());

  std::string recording;
  if (std::error_code error; !a.nmea.empty() && !ReadWholeFile(a.nmea, recording, error)) {
    err << "kestra-fly: " << FileErrorText("read", a.nmea, error) << "\n";
    return 1;
  }

  // Settings of this run only: nothing is written back to the pilot's files.
  ScratchFolder scratch;
  if (!scratch.Ok()) {
    err << "kestra-fly: cannot make a temporary folder\n";
    return 1;
  }
  // Declared after `scratch`, so it is destroyed first and the folder with its profile is removed
  // last. All values are set before the document is constructed with these settings.
  SettingsStore settings(std::make_unique<ProfileStore>(scratch.File("profile.ini")));
  if (a.autoSequence) settings.SetInt("Options", "AutoSequence", 1, true);
  if (a.trackOut) settings.SetInt("Options", "Tracking", 1, true);
  settings.SetInt("Options", "LogEnable", a.flightLog ? 1 : 0, true);
  if (a.start) {
    char text[64];
    std::snprintf(text, sizeof text, "%lf", a.start->first);
    settings.SetString("Options", "SimLat", text, true);
    std::snprintf(text, sizeof text, "%lf", a.start->second);
    settings.SetString("Options", "SimLon", text, true);
  }

  NavDatabase database;
  // Hands out a plain pointer to a local object. No return may be placed between here and
  // Publish(nullptr) at the end, or the published pointer would outlive the database; that is why
  // later failures set exitCode instead of returning.
  NavDatabase::Publish(&database);
  DatabaseLoader loader(database, {});
  SilentSink sink;
  loader.LoadAll(IcaoLetterFromSettings(settings), sink);
  UserFixList loadedFixes;
  {
    FileFinder finder(loader.SearchPath(), "UserFix.NDB");
    std::string path;
    // Takes only the first UserFix.NDB that the finder comes up with along the search path.
    if (finder.Next(path, true)) loadedFixes.Load(path, loader.Report());
  }

  FlyHost host(out);
  // Time moves only through Advance in the tick loop, so the run does not wait for real seconds to
  // pass.
  ManualTickClock clock(1);
  int exitCode = 0;
  {
    // User fixes are never written back; the flight-time log, when asked for, goes to the
    // first data folder.
    CKestraDoc doc(host, settings, clock, std::string(), a.flightLog ? DataFolder(true) : "/nonexistent-kestra-fly");
    doc.SetDatabase(&database);
    for (size_t i = 0; i < loadedFixes.Count(); ++i) {
      std::unique_ptr<NavRecord> record = loadedFixes.CloneAt(i);
      // The type must be exactly kTypeFix, as the cast below is unchecked. release() passes
      // ownership to the new pointer, so the record is not deleted twice.
      if (record && record->GetType() == kTypeFix)
        doc.AddLoadedUserFix(std::unique_ptr<FixRecord>(static_cast<FixRecord*>(record.release())));
    }

    for (const std::string& key : a.planKeys) doc.AppendToPlan(key);
    if (!a.planKeys.empty()) {
      if (std::string error = doc.ResolvePlanEntries(false); !error.empty()) {
        host.Message(LoadString(strings::kError), error);
        exitCode = 1;
      }
    }
    // exitCode need not be tested here or for --open-plan, since Parse lets through at most one of
    // the three ways to give a plan.
    if (a.route) {
      std::vector<std::string> tokens;
      std::string error = doc.ExpandRoute(*a.route, tokens);
      std::string joined;
      for (const std::string& t : tokens) joined += (joined.empty() ? "" : " ") + t;
      // Runs only when the expansion succeeded, so the first error is the one reported. The tokens
      // were joined with single spaces: "A", "B", "C" become "A B C".
      if (error.empty()) error = doc.SetRouteText(joined, true, true);
      if (!error.empty()) {
        host.Message(LoadString(strings::kError), error);
        exitCode = 1;
      } else {
        out << "# route " << joined << "\n";
        doc.ClearNavigation(true);
      }
    }
    if (a.openPlan) {
      if (std::string error = DocumentPlanFiles::Open(doc, *a.openPlan); !error.empty()) {
        host.Message(LoadString(strings::kError), error);
        exitCode = 1;
      } else {
        out << "# plan " << doc.EnterRouteText() << "\n";
      }
    }
    // Saved before the first tick, so the file holds the plan as entered. After a failed plan step
    // nothing is saved, which leaves an existing file of that name as it was.
    if (exitCode == 0 && a.savePlan) {
      std::string notes;  // what the format could not carry, printed by the document
      if (std::string error = DocumentPlanFiles::Save(doc, *a.savePlan, notes); !error.empty()) {
        host.Message(LoadString(strings::kError), error);
        exitCode = 1;
      }
    }
    if (exitCode == 0 && a.sim) {
      // Speed and altitude are set after the simulator is switched on, so that the values from the
      // command line have the last word. The start position came in earlier through SimLat and
      // SimLon.
      doc.SetSimulator(true);
      if (a.speed) doc.Sim().speedKt = *a.speed;
      if (a.altitude) doc.Sim().altitudeFt = *a.altitude;
    }
    const auto cycles = Cycles(recording);
    size_t nextCycle = 0;
    bool directPending = !a.direct.empty();
    std::string lastActive;
    // Leaves out the CSV header when the run only converts a plan. An explicit "--ticks 0" sets
    // flightAsked, so the header is still printed then.
    const bool converting = a.ticks == 0 && a.savePlan && !a.flightAsked;
    if (exitCode == 0 && !converting) out << "tick,lat_deg,lon_deg,gs_kt,track_mag,alt_ft,active,dist_nm,brg_mag,xtk_nm,dtk_true,ete_s,title\n";
    for (int tick = 1; exitCode == 0 && tick <= a.ticks; ++tick) {
      // Two ticks make one second, so cycles are fed on odd ticks only: tick 1 takes the first,
      // tick 3 the second, and ten cycles are used up at tick 19. Later ticks go on without new
      // sentences.
      clock.Advance(500);
      // A receiver sends one cycle of sentences a second.
      if (tick % 2 == 1 && nextCycle < cycles.size())
        for (const std::string& line : cycles[nextCycle++]) doc.Fix().AcceptLine(line);
      doc.ProcessGpsInput();
      // Waits for the first valid position and tries the direct-to just once. It comes before
      // UpdateNavigation, so the row of the same tick is already computed with the new leg.
      if (directPending && doc.CurrentPosition().IsValid()) {
        directPending = false;
        if (std::string error = doc.DirectTo(a.direct, a.obs, kNoAltitude); !error.empty()) {
          host.Message(LoadString(strings::kError), error);
          exitCode = 1;
          break;
        }
      }
      doc.UpdateNavigation();
      const std::string active = doc.Leg().activeIdent;
      // The first waypoint prints as "- -> ABC". When the active waypoint disappears no line is
      // printed, but lastActive is emptied, so the next one starts from "-" again.
      if (active != lastActive) {
        if (!active.empty())
          out << "# sequenced " << (lastActive.empty() ? "-" : lastActive) << " -> " << active << " at tick " << tick
              << "\n";
        lastActive = active;
      }
      // With 10 ticks and --every 4, rows appear at ticks 4 and 8. Everything above still runs on
      // each tick, so sequencing lines are not thinned out.
      if (tick % a.every == 0) out << Row(tick, doc, host) << "\n";
    }
    // Still pending here means that no tick had a valid position, which is also the case when
    // --direct is given with zero ticks.
    if (exitCode == 0 && directPending) {
      host.Message(LoadString(strings::kError), "No gps signal!");
      exitCode = 1;
    }
    if (exitCode == 0 && a.trackOut) {
      std::string error;
      // Names with a known exchange format are written from a copy of the track, and having no
      // track is an error. The others, which Parse has limited to .trk, are saved by the recorder
      // itself.
      if (TrackFormatOf(*a.trackOut)) {
        std::optional<TrackRecord> track = doc.Recorder().TrackCopy();
        error = track ? WriteTrackFile(*track, *a.trackOut) : LoadString(strings::kNoTrackToSave);
      } else {
        error = doc.Recorder().SaveTrackFile(*a.trackOut);
      }
      if (!error.empty()) {
        host.Message(LoadString(strings::kError), error);
        exitCode = 1;
      }
    }
  }
  // The document was destroyed with the block above, while the database was still published. The
  // pointer is cleared here, before `database` goes out of scope.
  NavDatabase::Publish(nullptr);
  return exitCode;
}

}  // namespace kestra::tools
