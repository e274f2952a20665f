#pragma once
#include <string>

namespace kestra {

// The program's numbered texts shown to the user (the numbers stay stable so messages can be
// referred to by number). Empty for an unknown number.
std::string LoadString(int id);
// A numbered text with its "%s" places filled in order.
std::string FormatString(int id, const std::string& first, const std::string& second = {});

namespace strings {
inline constexpr int kError = 61211;
inline constexpr int kNotFound = 61212;
inline constexpr int kInvalidName = 61247;
inline constexpr int kNameTooLong = 61248;
inline constexpr int kNavaidNotFound = 61263;
inline constexpr int kFixInUse = 61271;
inline constexpr int kNoMoreEntries = 61272;
inline constexpr int kFixAdded = 61293;
inline constexpr int kAborting = 61229;
inline constexpr int kAirwayNotFound = 61259;
// 61259 while the data is current: nothing suggests it expired.
inline constexpr int kIdentNotFound = 62005;
// The map pages' lasting mark while a database's cycle has passed.
inline constexpr int kExpiredDatabaseMark = 62006;
inline constexpr int kNoLeadingFix = 61260;
inline constexpr int kNoTrailingFix = 61261;
inline constexpr int kAirwayFixNotFound = 61262;
inline constexpr int kInvalidObs = 61294;
inline constexpr int kInvalidFormat = 61308;
inline constexpr int kUnsupportedFileType = 61309;
inline constexpr int kRouteEntryHelp = 61337;
inline constexpr int kInvalidAltitude = 61364;
inline constexpr int kExpiredDatabase = 61313;
inline constexpr int kApproachHint = 61354;
inline constexpr int kNoRunwayExtension = 61359;
inline constexpr int kNoApproachForRunway = 61360;
inline constexpr int kWarning = 61366;
inline constexpr int kUseAirportElevation = 61367;
inline constexpr int kFixZoomHint = 61378;
// The caption of the required vertical speed.
inline constexpr int kDvs = 61363;
inline constexpr int kHelpNoBrowser = 62001;
inline constexpr int kHelpMissing = 62002;
inline constexpr int kLoadReportNoViewer = 62003;
inline constexpr int kLoadReportNotWritten = 62004;
// The document's and the view's own texts.
inline constexpr int kNoGpsSignal = 62101;
inline constexpr int kNoPlanToSave = 62102;
inline constexpr int kNoTrackToSave = 62103;
inline constexpr int kDisclaimerTitle = 62104;
inline constexpr int kDisclaimerText = 62105;
inline constexpr int kDisclaimerAccept = 62106;
inline constexpr int kAttitudeResetFailed = 62107;
inline constexpr int kAttitudeTitle = 62108;
// The view's labels, warnings and alarms.
inline constexpr int kInvalidTime = 61214;
inline constexpr int kSpecifyMessage = 61215;
inline constexpr int kLoading = 61228;
inline constexpr int kLoadStatusHeading = 61274;
inline constexpr int kGearDown = 61275;
inline constexpr int kAutoZoomEnabled = 61278;
inline constexpr int kAutoZoomDisabledFor = 61279;  // "%d" seconds
inline constexpr int kPage = 61328;
inline constexpr int kSimMode = 61374;
// The list pages and the satellite page.
inline constexpr int kConnected = 61277;
inline constexpr int kDistHeader = 61287;
inline constexpr int kEteHeader = 61288;
inline constexpr int kEtaHeader = 61289;
// The nav-data boxes and the go-to dialog.
inline constexpr int kPositionHeader = 61283;
inline constexpr int kGsHeader = 61284;
inline constexpr int kBearingHeader = 61285;
inline constexpr int kBearingLongHeader = 61286;
inline constexpr int kAltHeader = 61290;
inline constexpr int kTrackHeader = 61291;
inline constexpr int kCrossTrackHeader = 61292;
inline constexpr int kInvalidRadial = 61220;
inline constexpr int kFindTitle = 61221;
inline constexpr int kGotoTitle = 61222;
inline constexpr int kInvalidAltitudeShort = 61362;
inline constexpr int kIncludeUserAirports = 61310;
inline constexpr int kHardSurfaceOnly = 61311;
inline constexpr int kMinRunwayLength = 61312;
// Hints, each shown once per run.
inline constexpr int kHintLoadAcknowledged = 61338;
inline constexpr int kHintMapPage = 61340;
inline constexpr int kHintEditMode = 61341;
inline constexpr int kHintDisclaimerAccepted = 61352;
inline constexpr int kHintFlightPlanPage = 61356;
inline constexpr int kHintNearestPage = 61357;
inline constexpr int kHintInfoBox = 61342;
inline constexpr int kHintInfoBoxEdit = 61343;
inline constexpr int kHintDmeLabels = 61355;
// Preferences, find, airport information and user-fix dialogs.
inline constexpr int kAirportWord = 61213;
inline constexpr int kSelectPortAndBaud = 61223;
inline constexpr int kAutoSetPortHelp = 61224;
inline constexpr int kHelpTitle = 61225;
inline constexpr int kPortHelp = 61226;
inline constexpr int kSpeedHelp = 61227;
inline constexpr int kPreferencesTitle = 61264;
inline constexpr int kAirportInfoTitle = 61282;
inline constexpr int kViewablePages = 61330;
inline constexpr int kSelectOnePage = 61332;
inline constexpr int kNoNameMatches = 61377;
inline constexpr int kSimStartHelp = 61385;
}  // namespace strings

}  // namespace kestra
