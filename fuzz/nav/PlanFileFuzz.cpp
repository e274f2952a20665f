// Any bytes as a flight-plan file opened by the document, the way File > Open reads it: a
// ".fp" plan or a FliteStar ".txt" export (converted into ".fp" files beside it, which are
// then read). The plan's identifiers resolve against a small navigation database, and an
// opened plan is saved again. Never a crash or undefined behaviour, whatever the file holds.
//
// Layout: one mode byte (even: ".fp", odd: FliteStar ".txt"), then the file.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "core/SettingsStore.h"
#include "nav/CKestraDoc.h"
#include "nav/DocumentHost.h"
#include "navdb/AirportRecord.h"
#include "navdb/FixRecord.h"
#include "navdb/NavDatabase.h"
#include "navdb/VorRecord.h"
#include "platform/AtomicFile.h"
#include "platform/Clock.h"

namespace {

class QuietHost : public kestra::DocumentHost {
 public:
  void MessageBox(const std::string&, const std::string&, Icon) override {}
  bool AskYesNo(const std::string&, const std::string&) override { return false; }
  void SetDocumentTitle(const std::string&) override {}
  void SetModified(bool) override {}
  void RequestRepaint() override {}
  void CloseAirportDiagram() override {}
  void ShowLayerToast(const std::string&) override {}
  bool WarnWithDontShowAgain(const std::string&, const std::string&) override { return false; }
};

kestra::GeoPoint Deg(double lat, double lon) { return {lat * kestra::kRadPerDeg, lon * kestra::kRadPerDeg}; }

// The places of the demo region that the seed plans name.
void FillDatabase(kestra::NavDatabase& db) {
  for (auto [ident, lat, lon] : {std::tuple{"KHPN", 41.067, -73.7076}, {"KBDR", 41.1635, -73.1262},
                                 {"KHFD", 41.7367, -72.6494}, {"KMMU", 40.7994, -74.4149}}) {
    auto airport = std::make_unique<kestra::AirportRecord>();
    airport->SetKey(std::string("a.") + ident);
    airport->airportId = ident;
    airport->position = Deg(lat, lon);
    db.AddNav(std::move(airport), false);
  }
  auto vor = std::make_unique<kestra::VorRecord>();
  vor->SetKey("v.CMK");
  vor->position = Deg(41.28, -73.58);
  db.AddNav(std::move(vor), false);
  auto fix = std::make_unique<kestra::FixRecord>();
  fix->SetKey("f.DEF");
  fix->position = Deg(42.0, -73.0);
  db.AddNav(std::move(fix), false);
}

// One folder for the whole run: the plan file, FliteStar's converted plans and saves.
struct Workspace {
  Workspace() {
    // In memory where the system offers it: every input is a file write and a save.
    std::error_code error;
    const std::filesystem::path base =
        std::filesystem::is_directory("/dev/shm", error) ? "/dev/shm" : std::filesystem::temp_directory_path();
    std::string pattern = (base / "kestra-fuzz-plan-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    folder = pattern + "/";
    settings = std::make_unique<kestra::SettingsStore>(std::make_unique<kestra::ProfileStore>(folder + "profile.ini"));
    FillDatabase(db);
  }
  ~Workspace() {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }
  std::string folder;
  std::unique_ptr<kestra::SettingsStore> settings;
  kestra::NavDatabase db;
  QuietHost host;
  kestra::ManualTickClock clock{1000};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  static Workspace space;
  const bool fliteStar = data[0] % 2 == 1;
  const std::string path = space.folder + (fliteStar ? "trip.txt" : "trip.fp");
  std::filesystem::remove(space.folder + "trip.fp");
  if (!kestra::WriteFileAtomically(path, std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1)))
    std::abort();

  kestra::CKestraDoc doc(space.host, *space.settings, space.clock, std::string(), space.folder);
  doc.SetDatabase(&space.db);
  if (doc.OpenPlanFile(path).empty()) {
    (void)doc.PlanRecords();
    (void)doc.SavePlanFile(space.folder + "saved.fp");
  }
  return 0;
}
