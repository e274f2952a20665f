// Import of OurAirports tables the size of the whole world's: the demo region's rows copied
// until the runways table has the full table's 48,184 rows and the navaids table its 11,008
// (each copy with its own identifiers and ids, moved by whole degrees so the copies spread out;
// a few copied identifiers collide and are reported as listed twice).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

#include "navdb/import/CsvTable.h"
#include "navdb/import/OurAirportsImporter.h"
#include "navdb/writer/NavDbWriter.h"
#include "platform/AtomicFile.h"

namespace kestra {
namespace {

constexpr size_t kFullRunways = 48184;
constexpr size_t kFullNavaids = 11008;

std::string Read(const char* name) {
  std::string text;
  ReadWholeFile(std::string(KESTRA_DEMO_DATA) + "/ourairports/" + name, text);
  return text;
}

std::string Quote(const std::string& s) {
  std::string out = "\"";
  for (char c : s) out += c == '"' ? std::string("\"\"") : std::string(1, c);
  return out + "\"";
}

// Copies of the rows of a table until it has `target` rows; per copy k the named id columns
// get k * 100000 added, the ident columns the suffix k, and latitude/longitude columns a shift.
std::string Scale(const std::string& text, size_t target, std::initializer_list<const char*> ids,
                  std::initializer_list<const char*> idents) {
  CsvTable table;
  std::vector<std::pair<size_t, std::string>> problems;
  table.Parse(text, problems);
  std::string out = text.substr(0, text.find('\n') + 1);
  std::vector<int> idColumns, identColumns, latColumns, lonColumns;
  for (const char* c : ids) idColumns.push_back(table.Column(c));
  for (const char* c : idents) identColumns.push_back(table.Column(c));
  for (const char* c : {"latitude_deg", "le_latitude_deg", "he_latitude_deg"}) latColumns.push_back(table.Column(c));
  for (const char* c : {"longitude_deg", "le_longitude_deg", "he_longitude_deg"}) lonColumns.push_back(table.Column(c));
  auto has = [](const std::vector<int>& v, int c) { return std::find(v.begin(), v.end(), c) != v.end(); };
  size_t rows = 0;
  for (size_t k = 0; rows < target; ++k) {
    for (const CsvTable::Row& row : table.Rows()) {
      if (rows++ == target) break;
      for (size_t c = 0; c < row.fields.size(); ++c) {
        std::string f = row.fields[c];
        int col = static_cast<int>(c);
        if (!f.empty() && has(idColumns, col)) f = std::to_string(std::stoll(f) + static_cast<long long>(k) * 100000);
        else if (!f.empty() && has(identColumns, col)) f = f.substr(0, 6) + std::to_string(k);
        else if (!f.empty() && has(latColumns, col)) f = std::to_string(std::stod(f) + double(k % 20) * 2 - 50);
        else if (!f.empty() && has(lonColumns, col)) f = std::to_string(std::stod(f) + double(k / 20) * 4 - 40);
        out += (c ? "," : "") + Quote(f);
      }
      out += "\n";
    }
  }
  return out;
}

void BM_ImportWholeRunwaysAndNavaidsTables(benchmark::State& state) {
  std::string airports = Read("airports.csv"), runways = Read("runways.csv");
  std::string frequencies = Read("airport-frequencies.csv"), navaids = Read("navaids.csv");
  size_t copies = (kFullRunways + 187) / 188;
  std::string bigAirports = Scale(airports, 118 * copies, {"id"}, {"ident"});
  std::string bigRunways = Scale(runways, kFullRunways, {"id", "airport_ref"}, {"airport_ident"});
  std::string bigFrequencies = Scale(frequencies, 429 * copies, {"id", "airport_ref"}, {"airport_ident"});
  std::string bigNavaids = Scale(navaids, kFullNavaids, {"id"}, {"ident", "associated_airport"});
  size_t bytes = bigAirports.size() + bigRunways.size() + bigFrequencies.size() + bigNavaids.size();
  for (auto _ : state) {
    ImportReport report;
    OurAirportsImporter importer(report, ImportBox());
    importer.ImportTexts(bigAirports, bigRunways, bigFrequencies, bigNavaids);
    if (state.range(0)) {
      NavDbWriter writer;
      importer.WriteTo(writer);
      std::string file = writer.Build();
      benchmark::DoNotOptimize(file.data());
    }
    state.counters["airports"] = static_cast<double>(importer.Airports().size());
    state.counters["navaids"] = static_cast<double>(importer.Navaids().size());
    state.counters["problems"] = static_cast<double>(report.Lines().size());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
// Argument 0: the import alone; 1: the import and the .ng2 file built in memory.
BENCHMARK(BM_ImportWholeRunwaysAndNavaidsTables)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kestra
