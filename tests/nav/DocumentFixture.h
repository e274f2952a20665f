#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "core/SettingsStore.h"
#include "navdb/AirportDetails.h"
#include "navdb/AirportRecord.h"
#include "navdb/FixRecord.h"
#include "navdb/NavDatabase.h"
#include "navdb/VorRecord.h"
#include "nav/CKestraDoc.h"
#include "platform/Clock.h"
#include "support/RecordingHost.h"
#include "support/TempFolder.h"

namespace kestra::test {

inline GeoPoint Deg(double lat, double lon) { return GeoPoint(lat * kRadPerDeg, lon * kRadPerDeg); }

// A point `nm` from `from` on true course `courseDeg`.
inline GeoPoint Offset(const GeoPoint& from, double nm, double courseDeg) {
  return DestinationPoint(from.lat, from.lon, nm / kNmPerRad, courseDeg * kRadPerDeg);
}

// An RMC sentence for a position (radians), ground speed and true track, variation 0.
// `variationWest` in degrees, west positive.
inline std::string Rmc(const GeoPoint& p, double speedKt, double trackTrue, double variationWest = 0.0) {
  auto field = [](double deg, int degDigits, char pos, char neg) {
    const char hemi = deg >= 0 ? pos : neg;
    // Rounded to the 1/10000 minute the sentence holds before it is cut into degrees and
    // minutes, so that 39.99999999 degrees reads 4000.0000, never 3960.0000.
    const long long tenThousandths = std::llround(std::fabs(deg) * 600000.0);
    const int whole = static_cast<int>(tenThousandths / 600000);
    char text[40];
    std::snprintf(text, sizeof text, "%0*d%07.4f,%c", degDigits, whole,
                  static_cast<double>(tenThousandths % 600000) / 10000.0, hemi);
    return std::string(text);
  };
  std::string body = "GPRMC,120000,A," + field(p.lat * kDegPerRad, 2, 'N', 'S') + "," +
                     field(p.lon * kDegPerRad, 3, 'E', 'W') + ",";
  char tail[64];
  std::snprintf(tail, sizeof tail, "%.1f,%.1f,181226,%.1f,%c", speedKt, trackTrue, std::fabs(variationWest),
                variationWest > 0 ? 'W' : 'E');
  body += tail;
  unsigned sum = 0;
  for (char c : body) sum ^= static_cast<unsigned char>(c);
  char check[8];
  std::snprintf(check, sizeof check, "*%02X", sum);
  return "$" + body + check;
}

// A document with a recording host, a driven clock, settings in a temporary folder and a
// small navigation database filled by the test.
class DocumentFixture : public ::testing::Test {
 protected:
  DocumentFixture() : settings(std::make_unique<ProfileStore>(dir.File("profile.ini"))) {}

  CKestraDoc& MakeDoc() {
    doc = std::make_unique<CKestraDoc>(host, settings, clock, std::string(), dir.Path());
    doc->SetDatabase(&db);
    return *doc;
  }

  void AddFix(const std::string& key, const GeoPoint& p) {
    auto fix = std::make_unique<FixRecord>();
    fix->SetKey(key);
    fix->position = p;
    fix->usage = kUsageLow;
    db.AddNav(std::move(fix), false);
  }
  void AddVor(const std::string& key, const GeoPoint& p) {
    auto vor = std::make_unique<VorRecord>();
    vor->SetKey(key);
    vor->position = p;
    vor->usage = kUsageHigh;
    db.AddNav(std::move(vor), false);
  }
  AirportRecord& AddAirport(const std::string& ident, const GeoPoint& p, int elevation = kNoAltitude) {
    auto airport = std::make_unique<AirportRecord>();
    airport->SetKey("a." + ident);
    airport->airportId = ident;
    airport->position = p;
    airport->elevation = elevation;
    AirportRecord& ref = *airport;
    db.AddNav(std::move(airport), false);
    return ref;
  }

  // The receiver reports a position, speed and true track (no variation).
  void Receive(const GeoPoint& p, double speedKt, double trackTrue) {
    doc->Fix().AcceptLine(Rmc(p, speedKt, trackTrue));
    doc->ProcessGpsInput();
  }
  // One display tick at the given receiver values.
  void TickAt(const GeoPoint& p, double speedKt, double trackTrue) {
    clock.Advance(500);
    Receive(p, speedKt, trackTrue);
    doc->UpdateNavigation();
  }
  void Tick() {
    clock.Advance(500);
    doc->ProcessGpsInput();
    doc->UpdateNavigation();
  }
  void Plan(std::initializer_list<const char*> keys) {
    for (const char* key : keys) doc->AppendToPlan(key);
  }
  NavigationState State() const { return doc->Navigation(); }
  // The plan entry with this key as the document hands it out (a default entry when absent).
  PlanLeg PlanEntryOf(std::string_view key) const {
    for (PlanLeg& leg : doc->PlanLegs())
      if (leg.key == key) return leg;
    return {};
  }

  TempFolder dir;
  SettingsStore settings;
  ManualTickClock clock{1000};
  RecordingHost host;
  NavDatabase db;
  std::unique_ptr<CKestraDoc> doc;
};

}  // namespace kestra::test
