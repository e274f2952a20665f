#pragma once
#include <map>
#include <set>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "navdb/AirportDetails.h"
#include "navdb/AirportRecord.h"
#include "navdb/NavRecord.h"
#include "navdb/import/CsvTable.h"
#include "navdb/import/ImportBox.h"
#include "navdb/import/ImportReport.h"

namespace kestra {

class NavDbWriter;

// Turns the OurAirports tables (airports.csv, runways.csv, airport-frequencies.csv,
// navaids.csv) into navigation records. Runway headings are converted from true to magnetic
// with the variation the navaids give (the airport's own navaid, else the nearest one within
// 100 nm); an airport with no known variation keeps its runway headings unknown rather than
// carrying true headings as magnetic ones.
class OurAirportsImporter {
 public:
  struct Airport {
    AirportRecord record;  // tower bits as read; WriteTo completes them
    AirportDetails details;
    std::string sourceIdent;  // the table's ident, which the other tables refer to
    bool ownNumber = false;   // known only by OurAirports' own number ("US-11537")
  };
  struct Navaid {
    std::unique_ptr<NavRecord> record;
    int kind = 0;  // VOR 0, VOR-DME 1, VORTAC 2, NDB 3, NDB-DME 4
    float variation = 0;  // west positive; only meaningful when hasVariation
    bool hasVariation = false;
    std::string associatedAirport;
  };
  struct Counts {
    size_t closedAirports = 0, closedRunways = 0, otherNavaids = 0;
  };

  OurAirportsImporter(ImportReport& report, ImportBox box) : report_(report), box_(box) {}

  // Reads the four files of a folder; airports.csv must exist, the others may be missing
  // (reported). False with a reason only when airports.csv cannot be read.
  bool ImportFolder(const std::string& folder, std::string& error);
  // The same from texts; the names are used in the report.
  void ImportTexts(std::string_view airports, std::string_view runways,
                   std::string_view frequencies, std::string_view navaids);

  const std::vector<Airport>& Airports() const { return airports_; }
  const std::vector<Navaid>& Navaids() const { return navaids_; }
  const Counts& Skipped() const { return counts_; }
  void WriteTo(NavDbWriter& writer) const;
  // The tower bits written for an airport: "no tower" where the frequencies show none.
  uint32_t TowerBits(const Airport& airport) const;

 private:
  bool ParseTable(std::string_view text, const std::string& name, CsvTable& table);
  void ReadNavaids(const CsvTable& table, const std::string& name);
  void ReadAirports(const CsvTable& table, const std::string& name);
  void ReadRunways(const CsvTable& table, const std::string& name);
  void ReadFrequencies(const CsvTable& table, const std::string& name);
  void AssignVariation(Airport& airport) const;

  Airport* FindAirport(const CsvTable& table, const CsvTable::Row& row, const std::string& name);

  ImportReport& report_;
  ImportBox box_;
  std::vector<Airport> airports_;
  std::vector<Navaid> navaids_;
  std::map<std::string, size_t> byRef_;    // airport id column -> index
  std::map<std::string, size_t> byIdent_;  // ident -> index
  std::set<std::string> usedKeys_;         // identifiers given to airports
  bool frequenciesRead_ = false;
  std::map<std::string, bool> leftOut_;    // idents and ids of rows outside the box or closed
  // Navaids with a variation by whole-degree cell (latitude + 90) * 360 + longitude + 180,
  // and by associated airport, so each airport looks only at the navaids near it.
  std::map<int, std::vector<size_t>> variationCells_;
  std::map<std::string, size_t> variationByAirport_;
  Counts counts_;
};

// The frequency type of an OurAirports type text ("TWR", "UNICOM", "CLNC DEL" ...); "UNK"
// for texts that name none of the types.
int FrequencyTypeOf(std::string_view text);
// An identifier that OurAirports made up for a field without a code of its own ("US-11537").
bool IsOurAirportsNumber(std::string_view ident);
// Surface code of an OurAirports surface text ("ASP", "TURF-G", "Concrete" ...).
uint8_t SurfaceCodeOf(std::string_view text);

}  // namespace kestra
